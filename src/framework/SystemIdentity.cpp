/*
 * Collects values that identify the machine, from a system file and from QSysInfo. The serial
 * number and the version text each have a second function that takes its input as arguments, so
 * the reading and formatting also work on given values.
 */
#include "framework/SystemIdentity.h"

#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>

QString GetBaseBoardSerial()
{
    return ReadBaseBoardSerial(QStringLiteral("/sys/class/dmi/id/board_serial"));
}

QString ReadBaseBoardSerial(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Reads at most 256 bytes; trimming removes the line end.
    return QString::fromUtf8(file.read(256)).trimmed();
}

QString GetOSVersionText()
{
    return FormatOSVersionText(QSysInfo::kernelVersion(), QSysInfo::currentCpuArchitecture());
}

QString FormatOSVersionText(const QString &kernelVersion, const QString &cpuArchitecture)
{
    // Only the leading numbers count and missing ones become 0: "6.8.0-45-generic" on x86_64 gives
    // 6.8.0x64, "6.8" gives 6.8.0x64 too, and a text without a leading number starts with 0.0.0x.
    static const QRegularExpression numbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = numbers.match(kernelVersion);
    auto part = [&match](int index) {
        const QString text = match.captured(index);
        return text.isEmpty() ? QStringLiteral("0") : text;
    };
    QString text = part(1) + QLatin1Char('.') + part(2) + QLatin1Char('.') + part(3) + QLatin1Char('x');
    if (cpuArchitecture == QLatin1String("x86_64"))
        text += QLatin1String("64");
    else if (cpuArchitecture == QLatin1String("i386"))
        text += QLatin1String("32");
    return text;
}

QString GetOSName()
{
    return QSysInfo::prettyProductName();
}

QString GetComputerName()
{
    return QSysInfo::machineHostName();
}

bool IsRunningInDebugger()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!status.atEnd()) {
        const QByteArray line = status.readLine();
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed().toLongLong() != 0;
    }
    return false;
}
