/*
 * Installs Fusion as the application style, then sets the current skin name again if the data
 * module exists.
 */
#include "SkinStyle.h"

#include "framework/DataModuleTarnel.h"

#include <QApplication>
#include <QStyleFactory>

void SwitchOffNativeStyle()
{
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
    if (DMTarnel)
        DMTarnel->SkinController.SetSkinName(DMTarnel->SkinController.SkinName());
}
