// Counting and naming what a reader passed over.
#include "formats/PartsLeftOut.h"

void PartsLeftOut::count(const std::string& one, const std::string& many, long long times)
{
    if (times <= 0)
        return;
    for (Kind& known : kinds)
        if (known.one == one) {
            known.times += times;
            return;
        }
    if (kinds.size() + 1 < kMostKinds || one == kOtherOne)
        kinds.push_back({ one, many, times });
    else
        count(kOtherOne, kOtherMany, times);
}

String PartsLeftOut::text() const
{
    if (kinds.empty())
        return String();
    std::string said = "Left out:";
    for (size_t k = 0; k < kinds.size(); ++k)
        said += (k == 0 ? " " : ", ") + std::to_string(kinds[k].times) + " "
            + (kinds[k].times == 1 ? kinds[k].one : kinds[k].many);
    return String((said + ".").c_str());
}
