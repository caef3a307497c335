// Runs cases of this test program again in a child started with more
// variables in its environment: settings the toolkit reads once, as its
// application starts (the screen's scale, the locale), each in a run of
// their own.
#pragma once

#include "WindowPatience.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// Succeeds when the child ran at least one case of the filter and every
// one passed; else says so with the child's output. With a launcher, the
// child is started through it (an X server of its own, say).
inline testing::AssertionResult passesInChild(
    const char* filter, const std::vector<std::pair<QString, QString>>& variables, const QString& launcher = {})
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& variable : variables)
        environment.insert(variable.first, variable.second);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    const QString filterArgument = QStringLiteral("--gtest_filter=") + filter;
    if (launcher.isEmpty())
        child.start(QCoreApplication::applicationFilePath(), { filterArgument });
    else
        child.start(launcher, { QCoreApplication::applicationFilePath(), filterArgument });
    const bool finished = child.waitForStarted(kWindowPatienceMs) && child.waitForFinished(20 * kWindowPatienceMs);
    const QByteArray output = child.readAll();
    if (!finished || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return testing::AssertionFailure() << "the child failed:\n" << output.constData();
    if (output.contains("[  PASSED  ] 0 tests"))
        return testing::AssertionFailure() << "the child ran no case";
    return testing::AssertionSuccess();
}
