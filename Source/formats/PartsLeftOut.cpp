// Counting and naming what a reader passed over.
#include "formats/PartsLeftOut.h"

void PartsLeftOut::count(const std::string& kind, long long times)
{
    if (times <= 0)
        return;
    for (auto& known : kinds)
        if (known.first == kind) {
            known.second += times;
            return;
        }
    if (kinds.size() + 1 < kMostKinds || kind == kOther)
        kinds.emplace_back(kind, times);
    else
        count(kOther, times);
}

String PartsLeftOut::text() const
{
    if (kinds.empty())
        return String();
    std::string said = "Left out:";
    for (size_t k = 0; k < kinds.size(); ++k)
        said += (k == 0 ? " " : ", ") + std::to_string(kinds[k].second) + " " + kinds[k].first;
    return String((said + ".").c_str());
}
