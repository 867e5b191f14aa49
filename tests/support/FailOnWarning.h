#pragma once

#include <QRegularExpression>
#include <QTest>

// For a test's init(): any warning during the test fails it, so a fault that
// only warns (a missing arg(), a failed read) cannot pass unseen. Warnings a
// test expects are declared with QTest::ignoreMessage(). The offscreen
// platform's notices about window calls it does not support are no fault.
inline void failOnAnyWarning()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support )")));
}
