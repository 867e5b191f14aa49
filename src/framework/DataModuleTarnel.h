#pragma once

#include "CellStyle.h"
#include "FormatSettings.h"
#include "ImageList.h"
#include "SilTranslator.h"
#include "SkinController.h"

#include <QList>
#include <QObject>
#include <QString>

// The framework module every form leans on: the interface languages and their
// translator, the skin, the grids' named styles, the shared image lists and
// the date format for texts the program writes. One instance, DMTarnel, made
// before anything that shows text.
class TDMTarnel : public QObject {
    Q_OBJECT
public:
    // Loads the translation file when it exists; a damaged one is reported
    // once and left out, so English stays.
    explicit TDMTarnel(const QString &translationFile = TranslationFileFor(QString()), QObject *parent = nullptr);
    ~TDMTarnel() override;

    // The translation file of an executable: its path with the extension
    // ".sil"; empty takes the running program.
    static QString TranslationFileFor(const QString &executablePath);
    // The English name of a language number 1 to 15; empty for others.
    static QString LanguageName(int language);
    // The languages the settings and first-run dialogs offer, in their order.
    static QList<int> OfferedLanguages();

    SilTranslator siLangDispatcher;
    TSkinController SkinController;
    TFormatSettings DateFormat;

    TCellStyle csRowSelection, csRowInactive, csRowIncSearch, csRowSortField, csRowNone;
    TCellStyle scWhite, csGrey, scBlack, scBlackBold, csBlackSmall, csRed, scRed, csGreen, scBlueLight,
        scRedLight, scGroupBox;
    TCellStyle scCardCaptions, scCardDetails, scVerticalGridGroup;
    TCellStyle scColumnQtyHave, scColumnQtyWish, scColumnQtyTrade, scColumnQtySell;
    TCellStyle scColumnValueSell, scColumnValuePrice, scColumnValueEstValue, scColumnValueCatalog,
        scColumnValueCatalog2, scColumnValuePurchaseSum, scColumnValueSaleSum;
    TCellStyle scGridImageAdditionalBlue, scGridImageAdditionalOrange, scGridImageAdditionalOrangeLight,
        scGridImageAdditionalGreen, scGridImageAdditionalGreenLight, scGridImageAdditionalRed,
        scGridImageAdditionalPurple;
    TGridStyleSheet dbgTableView, dbgBandTableView, dbgCardView;

    TImageList MainImageList{QSize(32, 32)};
    TImageList ImageList16{QSize(16, 16)};
    TImageList ImageListStatus32{QSize(32, 32)};
    TImageList ImageListStatusCustom32{QSize(32, 32)};
    TImageList ImageListStatusCustomColors{QSize(16, 16)};
    TImageList ImageListFlags16{QSize(16, 16)};

private:
    void LoadTranslationFile(const QString &path);
    void BuildStyles();
    void BuildImageLists();
};

extern TDMTarnel *DMTarnel;
