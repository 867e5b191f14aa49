/*
 * Keeps a fixed table of skins and derives a whole palette from the two colours of each.
 * SetSkinName() stores a known name, passes the palette to the application and then emits the
 * signal, so receivers already find the new state. Whether a skin is dark is not in the table but
 * comes from IsDarkSkin(), so a new dark skin must be entered there too.
 */
#include "SkinController.h"

#include "SkinHelpers.h"

#include <QGuiApplication>

namespace {

struct Skin {
    const char *name;
    // Written as 0xRRGGBB without alpha; QColor ignores the alpha of a QRgb and makes the colour
    // opaque.
    QRgb window;
    QRgb highlight;
};

const Skin Skins[] = {
    {"Office2010Blue", 0xDFE9F5, 0x3D7CC9},
    {"Office2010Black", 0x3B3B3B, 0xE8A33C},
    {"Office2007Blue", 0xC4D8F0, 0x2F64B0},
    {"Office2007Silver", 0xE4E6EA, 0x5F7A99},
    {"Office2007Green", 0xD7E7CF, 0x4D8B31},
    {"Office2007Pink", 0xF2DCE6, 0xB04A7A},
    {"Office2007Black", 0x2E2E2E, 0xD89A3C},
    {"Office2013DarkGray", 0x4A4A4A, 0x2B79D0},
    {"Silver", 0xEBEBEB, 0x6B7B8C},
    {"Caramel", 0xEADBC4, 0xA0672B},
    {"Foggy", 0xE6E9EC, 0x7A8A99},
    {"Sharp", 0xD9D9D9, 0x1F5FA8},
    {"Springtime", 0xE3F0D8, 0x5C9E3A},
    {"Valentine", 0xF6E1E4, 0xC0304A},
    {"Summer2008", 0xF7EBCB, 0xD0842A},
    {"Xmas2008Blue", 0xD4E3F3, 0x1E5AA0},
    {"Lilian", 0xEDE3F0, 0x8A4FA0},
    {"iMaginary", 0xE8EEF4, 0x4A7AB0},
};

const Skin *findSkin(const QString &name)
{
    for (const Skin &skin : Skins)
        if (name == QLatin1String(skin.name))
            return &skin;
    return nullptr;
}

}

TSkinController::TSkinController(QObject *parent) : QObject(parent) {}

void TSkinController::SetSkinName(const QString &skinName)
{
    if (!IsKnownSkin(skinName))
        return;
    FSkinName = skinName;
    // Without a GUI application there is no palette to set, but the name is still stored and the
    // signal sent.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setPalette(SkinPalette(skinName));
    emit SkinChanged(skinName);
}

QStringList TSkinController::SkinNames()
{
    QStringList names;
    for (const Skin &skin : Skins)
        names.append(QString::fromLatin1(skin.name));
    return names;
}

bool TSkinController::IsKnownSkin(const QString &skinName)
{
    return findSkin(skinName) != nullptr;
}

QPalette TSkinController::SkinPalette(const QString &skinName)
{
    // An unknown name gets the default skin's palette. DefaultSkin must therefore stay in Skins,
    // as the pointer is used without another check.
    const Skin *skin = findSkin(skinName);
    if (!skin)
        skin = findSkin(QString::fromLatin1(DefaultSkin));
    const bool dark = IsDarkSkin(QString::fromLatin1(skin->name));
    const QColor window(skin->window);
    const QColor highlight(skin->highlight);
    const QColor text = dark ? QColor(0xF0F0F0) : QColor(Qt::black);
    // darker(130) divides the brightness by 1.3, so a dark window of 0x3B (59) gets fields of
    // about 45.
    const QColor base = dark ? window.darker(130) : QColor(Qt::white);

    QPalette palette(window);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, dark ? base.lighter(115) : window.lighter(108));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, highlight);
    palette.setColor(QPalette::PlaceholderText, dark ? QColor(0xA0A0A0) : QColor(0x808080));
    // The calls above set the colour for all groups, so the disabled colours must come after them
    // or they would be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x8C8C8C));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x8C8C8C));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x8C8C8C));
    return palette;
}
