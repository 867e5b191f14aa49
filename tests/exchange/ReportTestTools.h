/*
 * Gives the report tests short ways to load a template, build an engine over data sets and run an
 * outside tool. The engine fetches its tables by alias through a callback into the data sets.
 * Failures come back as values, either false with an error text or a "<failed>" string.
 */
#pragma once

#include "exchange/ReportDataSets.h"
#include "exchange/ReportEngine.h"
#include "exchange/ReportTemplate.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QProcess>
#include <QString>

// The system templates in the source tree.
inline QString SourceReportsFolder()
{
    return TestPaths::sourceDir() + QStringLiteral("/resources/Resource/Reports/");
}

inline bool ReadTemplateFile(const QString &path, TReportTemplate &result, QString &error)
{
    QFile file(path);
    // When the file cannot be opened, result stays as it was.
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read ") + path;
        return false;
    }
    return ParseReportTemplate(file.readAll(), path, result, error);
}

inline TReportEngine EngineOn(const TReportDataSets &dataSets)
{
    // The lambda refers to the caller's data sets without copying them, so they must outlive the
    // engine.
    return TReportEngine([&dataSets](const QString &alias) { return dataSets.Table(alias); });
}

// Runs a tool and returns its standard output ("<failed>" when it fails).
inline QString ToolOutput(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QStringLiteral("<failed> ") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}
