/*
 * Runs the documents-folder and program-start services against a throw-away home folder. Every
 * test installs the hooks itself with installPlatformServices(), two of them after first checking
 * the answer without a hook, and the fixture's destructor takes the hooks out again so that no
 * test inherits them. Started programs run detached, so their results come back through a file
 * that the test waits for and compares.
 */
#include "qtPlatformServices.h"

#include "scenecore/DocumentsFolder.h"
#include "scenecore/ProgramStart.h"
#include "support/TestFolders.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sets an environment variable for the fixture's lifetime.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value)
        : variable(name), hadValue(qEnvironmentVariableIsSet(name)), previous(qgetenv(name))
    {
        qputenv(name, QByteArray::fromStdString(value));
    }
    ~ScopedEnvironment()
    {
        // qgetenv gives an empty array both for an unset and for an empty variable, so the
        // separate flag decides between putting the value back and removing the variable.
        if (hadValue)
            qputenv(variable, previous);
        else
            qunsetenv(variable);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* variable;
    bool hadValue;
    QByteArray previous;
};

// Home and the desktop's configuration live in a throw-away folder, and the
// working folder is that folder too, so nothing touches the real home.
class PlatformServicesTest : public ::testing::Test {
protected:
    PlatformServicesTest()
        : home("HOME", withoutSlash(folder.path())), config("XDG_CONFIG_HOME", folder.file("config"))
    {
        QDir().mkpath(QString::fromStdString(folder.file("config")));
        previousWorkingFolder = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(folder.path()));
    }

    ~PlatformServicesTest() override
    {
        // This body runs before the members are destroyed, so the process has left the temporary
        // folder by the time that goes away.
        QDir::setCurrent(previousWorkingFolder);
        setDocumentsFolderHook(nullptr);
        setProgramStartHook(nullptr);
    }

    // Cuts the last character whatever it is, so the path must end in a slash: "/tmp/t/" becomes
    // "/tmp/t".
    static std::string withoutSlash(const std::string& path) { return path.substr(0, path.size() - 1); }

    // Waits for a file the started program writes whole at its end.
    static std::string waitForFile(const std::string& path)
    {
        QElapsedTimer timer;
        timer.start();
        // After 20000 ms the wait ends and the file is read regardless, so a program that writes
        // nothing cannot hang the run.
        while (!QFile::exists(QString::fromStdString(path)) && timer.elapsed() < 20000)
            QTest::qWait(10);
        return readWholeFile(path);
    }

    // Must stay ahead of the two environment members: their initialisers use its path, and reverse
    // destruction restores the variables first.
    TemporaryFolder folder;
    ScopedEnvironment home;
    ScopedEnvironment config;
    QString previousWorkingFolder;
};

TEST_F(PlatformServicesTest, DocumentsFolderIsTheDesktopsDocumentsLocation)
{
    EXPECT_STREQ(qtDocumentsFolder().c_str(), folder.file("Documents").c_str());

    // The same process asks again after this file appears, so an answer remembered from the first
    // call would fail here.
    writeWholeFile(folder.file("config/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/My Papers\"\n");
    EXPECT_STREQ(qtDocumentsFolder().c_str(), folder.file("My Papers").c_str());

    EXPECT_TRUE(documentsFolder().isEmpty());
    installPlatformServices();
    EXPECT_STREQ(documentsFolder().c_str(), folder.file("My Papers").c_str());
    EXPECT_STREQ(dataFolderUnder(documentsFolder()).c_str(), folder.file("My Papers/Vanto Data/").c_str());
}

StringArray toStringArray(const std::vector<std::string>& texts)
{
    StringArray array;
    for (const std::string& text : texts)
        array.append(String(text.c_str()));
    return array;
}

// Writes the working folder and then each argument in brackets, one a line,
// and renames the result into place so a reader never sees half of it.
const char* const kRecordArguments =
    "out=$1; shift; { pwd -P; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > \"$out.part\" && "
    "mv \"$out.part\" \"$out\"";

TEST_F(PlatformServicesTest, StartedProgramsGetEachArgumentVerbatim)
{
    installPlatformServices();
    // Had a shell parsed this text, it would have created "pwned" in the working folder, which the
    // last check looks for.
    const std::string hostile = "two words; $(touch pwned) `touch pwned` | cat > pwned & 'single' \"double\" \\ *";
    const std::vector<std::string> arguments = {hostile, "", "-n", "RenderScene.rib"};
    // Symbolic links are resolved here because the script prints its folder with pwd -P.
    std::string expected = QDir::current().canonicalPath().toStdString() + "\n";
    for (const std::string& argument : arguments)
        expected += "[" + argument + "]\n";

    // A program in a folder whose name has a blank, started directly.
    const std::string script = folder.file("my tools/record args");
    QDir().mkpath(QString::fromStdString(folder.file("my tools")));
    writeWholeFile(script, std::string("#!/bin/sh\n") + kRecordArguments + "\n");
    QFile::setPermissions(QString::fromStdString(script), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    struct Run {
        std::string program;
        std::vector<std::string> leading;
        std::string output;
    };
    // With sh -c the word after the script text becomes $0, so "sh" fills that place and the
    // output path lands in $1. A script started directly has its own path as $0 and needs no
    // leading arguments.
    const Run runs[] = {
        {"/bin/sh", {"-c", kRecordArguments, "sh"}, folder.file("through sh.txt")},
        {script, {}, folder.file("through script.txt")},
    };
    for (const Run& run : runs) {
        std::vector<std::string> all = run.leading;
        all.push_back(run.output);
        all.insert(all.end(), arguments.begin(), arguments.end());
        ASSERT_TRUE(startProgramDetached(String(run.program.c_str()), toStringArray(all))) << run.program;
        EXPECT_EQ(waitForFile(run.output), expected) << run.program;
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.file("pwned"))));
}

TEST_F(PlatformServicesTest, ProgramsThatCannotStartAreReported)
{
    EXPECT_FALSE(startProgramDetached("/bin/sh", StringArray())) << "no hook installed";

    installPlatformServices();
    const std::string notExecutable = folder.file("plain.txt");
    writeWholeFile(notExecutable, "not a program\n");
    // Covers a missing file, a file without execute permission, a folder and an empty name.
    for (const std::string& program : {folder.file("no such program"), notExecutable, folder.path(), std::string()})
        EXPECT_FALSE(startProgramDetached(String(program.c_str()), toStringArray({"x"}))) << program;
}

} // namespace
