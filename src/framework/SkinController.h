#pragma once

#include <QObject>
#include <QPalette>
#include <QStringList>

// The application-wide skin: a skin name chooses the palette of every window
// (the widget layer puts one platform-independent style under it). A name
// that is not one of SkinNames() leaves the current skin.
class TSkinController : public QObject {
    Q_OBJECT
public:
    static constexpr const char *DefaultSkin = "Office2010Blue";

    explicit TSkinController(QObject *parent = nullptr);

    QString SkinName() const { return FSkinName; }
    // Sets the skin and gives the application its palette.
    void SetSkinName(const QString &skinName);

    static QStringList SkinNames();
    static bool IsKnownSkin(const QString &skinName);
    static QPalette SkinPalette(const QString &skinName);

signals:
    void SkinChanged(const QString &skinName);

private:
    QString FSkinName = QString::fromLatin1(DefaultSkin);
};
