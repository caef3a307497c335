/*
 * Checks the text passed to file dialogs and the text read back from them. Extension and
 * description pairs become a filter string, a real QFileDialog parses it, and the filter it
 * reports as chosen is mapped back to an extension for the typed path. The SaveDialogFilters value
 * ties the two save steps together, since it is built before the dialog opens and is needed again
 * to interpret the answer. The last test covers the conversion between String and QString that
 * both directions pass through.
 */
#include "qtFileDialogFilters.h"
#include "qsStringConversion.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>

#include <gtest/gtest.h>

namespace {

// Builds a flat list in which every extension is followed by its description, so the order of the
// texts matters and an empty description still has to be given.
StringArray pairs(std::initializer_list<const char*> texts)
{
    StringArray list;
    for (const char* text : texts)
        list.append(String(text));
    return list;
}

// The dialog lists a folder's files through the patterns of its filter: a
// pattern the toolkit cannot match would hide every scene from the user.
TEST(OpenDialogFilter, ListsEveryExtensionAsPatternsTheDialogMatches)
{
    const String filter = openDialogFilter(pairs({ "vnb", "Vanto Binary", "vna", "Vanto Text" }));
    EXPECT_STREQ(filter.c_str(), "All Files (*.vnb *.vna)");
    QFileDialog dialog(nullptr, QString(), QString(), qStringFromString(filter));
    // Qt's own dialog holds the QFileSystemModel looked up next; a native dialog need not create
    // that child.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QFileSystemModel* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_TRUE(model);
    const QStringList patterns = model->nameFilters();
    EXPECT_TRUE(QDir::match(patterns, QStringLiteral("chair.vnb")));
    // QDir::match ignores case, so the lower-case pattern *.vna also finds chair.VNA.
    EXPECT_TRUE(QDir::match(patterns, QStringLiteral("chair.VNA")));
    EXPECT_FALSE(QDir::match(patterns, QStringLiteral("chair.obj")));
    EXPECT_STREQ(openDialogFilter(StringArray()).c_str(), "All Files ()");
}

TEST(SaveDialogFilters, PreselectsTheStartPathsExtensionElseVnbElseTheFirst)
{
    const StringArray list = pairs({ "obj", "Wavefront", "vnb", "Vanto Binary", "vna", "Vanto Text" });
    const SaveDialogFilters fromName = saveDialogFilters(String("/models/part"), list);
    EXPECT_STREQ(fromName.filterText.c_str(), "Wavefront (*.obj);;Vanto Binary (*.vnb);;Vanto Text (*.vna)");
    EXPECT_STREQ(fromName.selectedFilter.c_str(), "Vanto Binary (*.vnb)");
    EXPECT_STREQ(saveDialogFilters(String("/models/part.vna"), list).selectedFilter.c_str(), "Vanto Text (*.vna)");
    // An unlisted extension is treated differently from a missing one: part.stl falls to the first
    // entry, obj, although vnb is in the list, while the bare name part selects vnb.
    EXPECT_STREQ(saveDialogFilters(String("/models/part.stl"), list).selectedFilter.c_str(), "Wavefront (*.obj)");
}

TEST(SaveDialogFilters, ChosenFilterGivesTheExtensionUnlessTheNameHasAListedOneInAnyCase)
{
    const SaveDialogFilters filters
        = saveDialogFilters(String("part"), pairs({ "obj", "Wavefront", "vnb", "Vanto Binary" }));
    // One typed path, the filter chosen with it and the path expected back. In /m/v1.2 the ending
    // 2 is not a listed extension, so .obj is appended; in /m.obj/part the dot belongs to the
    // folder and does not count. An unknown filter or an empty path leaves the path unchanged.
    struct Case {
        const char* chosen;
        const char* filter;
        const char* result;
    } cases[] = {
        { "/m/part", "Wavefront (*.obj)", "/m/part.obj" },
        { "/m/part.obj", "Wavefront (*.obj)", "/m/part.obj" },
        { "/m/part.OBJ", "Wavefront (*.obj)", "/m/part.OBJ" },
        { "/m/part.obj", "Vanto Binary (*.vnb)", "/m/part.obj" },
        { "/m/part.Obj", "Vanto Binary (*.vnb)", "/m/part.Obj" },
        { "/m/part.3ds", "Vanto Binary (*.vnb)", "/m/part.3ds.vnb" },
        { "/m/v1.2", "Wavefront (*.obj)", "/m/v1.2.obj" },
        { "/m.obj/part", "Vanto Binary (*.vnb)", "/m.obj/part.vnb" },
        { "/m/part", "Unknown (*.xyz)", "/m/part" },
        { "", "Wavefront (*.obj)", "" },
    };
    for (const Case& c : cases)
        EXPECT_STREQ(withChosenExtension(String(c.chosen), String(c.filter), filters).c_str(), c.result)
            << c.chosen << " with " << c.filter;
}

// The dialog hands the chosen filter back as it lists it, blanks
// simplified: a type listed without a description (the pictures') gives its
// extension as well as one with.
TEST(SaveDialogFilters, EachFilterAsTheDialogHandsItBackGivesItsExtension)
{
    // The double blank in "Obj  File" is deliberate: the dialog reports it with one blank, so
    // comparing the raw texts would miss it.
    const StringArray families[] = { pairs({ "png", "", "jpg", "" }), pairs({ "vnp", "Vanto Preferences" }),
        pairs({ "vnb", "Vanto File", "obj", "Obj  File" }) };
    for (const StringArray& types : families) {
        const SaveDialogFilters filters = saveDialogFilters(String(), types);
        QFileDialog dialog(nullptr, QString(), QString(), qStringFromString(filters.filterText));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        const QStringList listed = dialog.nameFilters();
        // The loop uses k for both lists, so they must have equal length and the same order.
        ASSERT_EQ(listed.size(), filters.extensions.count);
        for (int k = 0; k < listed.size(); ++k) {
            dialog.selectNameFilter(listed[k]);
            const String chosen = stringFromQString(dialog.selectedNameFilter());
            const String expected = String("/m/name.").concat(filters.extensions[k]);
            EXPECT_STREQ(withChosenExtension(String("/m/name"), chosen, filters).c_str(), expected.c_str())
                << chosen.c_str();
        }
    }
}

TEST(StringConversion, PathsBeyondAsciiSurviveTheRoundTrip)
{
    const String path("/home/zoë/Modèles/ドラゴン.vnb");
    const QString shown = qStringFromString(path);
    EXPECT_EQ(shown, QStringLiteral("/home/zoë/Modèles/ドラゴン.vnb"));
    EXPECT_STREQ(stringFromQString(shown).c_str(), path.c_str());
    // A null QString has to give an empty String.
    EXPECT_TRUE(stringFromQString(QString()).isEmpty());
}

} // namespace
