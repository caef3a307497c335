// The documents folder and detached program start through the toolkit.
#include "qtPlatformServices.h"

#include "qsStringConversion.h"

#include "scenecore/DataFolderSetup.h"
#include "scenecore/DocumentsFolder.h"
#include "scenecore/ProgramStart.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

String qtDocumentsFolder()
{
    // An unknown location comes back from Qt as an empty string and is passed on as such.
    return stringFromQString(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

bool qtStartProgramDetached(const String& program, const StringArray& arguments)
{
    QStringList argumentList;
    for (int i = 0; i < arguments.count; ++i)
        argumentList.append(qStringFromString(arguments.items[i]));
    return QProcess::startDetached(qStringFromString(program), argumentList);
}

String qtShippedDataFolder()
{
    // Candidates are resolved against the executable's folder, so the working folder plays no
    // part.
    const QDir program(QCoreApplication::applicationDirPath());
    for (const char* candidate : { "Vanto Data", "../share/vanto/Vanto Data" }) {
        const QString folder = program.absoluteFilePath(QString::fromLatin1(candidate));
        // cleanPath folds the ".." and drops a trailing slash, hence the one added: from /opt/bin
        // the second candidate gives "/opt/share/vanto/Vanto Data/".
        if (QDir(folder).exists())
            return stringFromQString(QDir::cleanPath(folder) + QLatin1Char('/'));
    }
    return String();
}

// Needs the application object to exist already, because applicationDirPath() depends on it. The
// shipped folder is looked up once, here.
void installPlatformServices()
{
    setDocumentsFolderHook(qtDocumentsFolder);
    setProgramStartHook(qtStartProgramDetached);
    setShippedDataFolder(qtShippedDataFolder());
}
