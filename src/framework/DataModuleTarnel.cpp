/*
 * Builds the shared look, translations and images once, in the constructor, and publishes the
 * instance through DMTarnel. The order there matters: the translation file is loaded before the
 * image lists because the status badges are drawn with translated words. A missing or rejected
 * translation file does not stop construction.
 */
#include "DataModuleTarnel.h"

#include "SharedImages.h"
#include "UserPrompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

TDMTarnel *DMTarnel = nullptr;

namespace {

// Ordered by language number, which starts at 1, so number 10 (German) is at index 9. Too many
// names fail to compile, but too few would leave null entries at the end.
const char *const LanguageNames[SilTranslator::LanguageCount] = {
    "English", "Slovenian", "Spanish", "Portuguese", "French", "Croatian", "Serbian", "Italian",
    "Polish", "German", "Arabic", "Chinese (Traditional)", "Dutch", "Russian", "Bulgarian",
};

// The second family is the fallback where the first is not installed.
QFont gridFont(int pointSize = 8, bool bold = false)
{
    QFont font;
    font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans")});
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

TCellStyle style(QColor background, QColor text = QColor(Qt::black), QFont font = gridFont())
{
    return TCellStyle{background, text, font};
}

}

TDMTarnel::TDMTarnel(const QString &translationFile, QObject *parent) : QObject(parent)
{
    // Set before the building steps, so that code they call can already reach the module.
    DMTarnel = this;
    BuildStyles();
    LoadTranslationFile(translationFile);
    BuildImageLists();
}

TDMTarnel::~TDMTarnel()
{
    // A later instance takes the pointer over; destroying the earlier one must not clear it.
    if (DMTarnel == this)
        DMTarnel = nullptr;
}

QString TDMTarnel::TranslationFileFor(const QString &executablePath)
{
    // With an empty path the application object must already exist. Only the last extension is
    // replaced: "prog.v2.exe" gives "prog.v2.sil" in the same folder.
    const QFileInfo executable(executablePath.isEmpty() ? QCoreApplication::applicationFilePath() : executablePath);
    return executable.dir().filePath(executable.completeBaseName() + QStringLiteral(".sil"));
}

QString TDMTarnel::LanguageName(int language)
{
    // Guards the table index below: 0 and 16 give an empty name, 15 reads the last entry.
    if (language < SilTranslator::EnglishLanguage || language > SilTranslator::LanguageCount)
        return {};
    return QString::fromLatin1(LanguageNames[language - 1]);
}

QList<int> TDMTarnel::OfferedLanguages()
{
    // Language numbers in display order, not sorted. Croatian (6), Serbian (7) and Arabic (11)
    // have names but are not offered.
    return {1, 10, 5, 13, 8, 3, 4, 14, 15, 9, 2, 12};
}

void TDMTarnel::LoadTranslationFile(const QString &path)
{
    // No file means English only, which is no fault.
    if (!QFileInfo(path).isFile())
        return;
    QString error;
    if (!siLangDispatcher.loadFile(path, &error))
        UserPrompt::current().showWarning(
            QStringLiteral("The translation file \"%1\" cannot be used (%2). The program goes on in English.")
                .arg(QDir::toNativeSeparators(path), error));
}

// An empty QColor() leaves the cell without a background of its own. The hexadecimal numbers are
// read as RRGGBB and give opaque colours.
void TDMTarnel::BuildStyles()
{
    const QColor windowText = QColor(Qt::black);
    csRowSelection = style(QColor(0x3D7CC9), Qt::white);
    csRowInactive = style(QColor(0xC8D7EB));
    csRowIncSearch = style(QColor(0xFFE58A));
    csRowSortField = style(QColor(242, 242, 242), windowText);
    csRowNone = style(QColor(), windowText);

    scWhite = style(Qt::white);
    csGrey = style(QColor(0xD9D9D9));
    scBlack = style(QColor(), Qt::black);
    scBlackBold = style(QColor(), Qt::black, gridFont(8, true));
    csBlackSmall = style(QColor(), Qt::black, gridFont(7));
    csRed = style(QColor(255, 151, 151));
    scRed = style(QColor(), QColor(0xC00000));
    csGreen = style(QColor(187, 242, 181));
    scBlueLight = style(QColor(0xD6E6F8));
    scRedLight = style(QColor(0xFAD4D4));
    scGroupBox = style(QColor(0xDFE9F5), QColor(0x15428B), gridFont(8, true));

    scCardCaptions = style(QColor(), QColor(0x15428B), gridFont(8, true));
    scCardDetails = style(QColor(), Qt::black);
    scVerticalGridGroup = style(QColor(0xDFE9F5), QColor(0x15428B), gridFont(8, true));

    scColumnQtyHave = style(QColor(0xE2F4DF));
    scColumnQtyWish = style(QColor(0xFFF5D6));
    scColumnQtyTrade = style(QColor(0xDCEBFA));
    scColumnQtySell = style(QColor(0xF9E0DE));

    scColumnValueSell = style(QColor(0xF9E0DE));
    scColumnValuePrice = style(QColor(0xEFEFEF));
    scColumnValueEstValue = style(QColor(0xE2F4DF));
    scColumnValueCatalog = style(QColor(0xFFF5D6));
    scColumnValueCatalog2 = style(QColor(0xFDEBC4));
    scColumnValuePurchaseSum = style(QColor(0xDCEBFA));
    scColumnValueSaleSum = style(QColor(0xF3D9F0));

    scGridImageAdditionalBlue = style(QColor(0x4FAEDF));
    scGridImageAdditionalOrange = style(QColor(0xF39C12));
    scGridImageAdditionalOrangeLight = style(QColor(0xF9CF8A));
    scGridImageAdditionalGreen = style(QColor(0x27AE60));
    scGridImageAdditionalGreenLight = style(QColor(0x9EDBB5));
    scGridImageAdditionalRed = style(QColor(0xE74C3C));
    scGridImageAdditionalPurple = style(QColor(0x9B59B6));

    // Filled by position, so the values must follow the field order of TGridStyleSheet: content,
    // even, odd, header, selection, inactive, group. It copies styles assigned above and therefore
    // has to come after them; changing csRowSelection later does not reach the sheets.
    const TGridStyleSheet table{style(Qt::white),       style(Qt::white),
                                style(QColor(0xF5F8FC)), style(QColor(0xDFE9F5), Qt::black, gridFont(8, true)),
                                csRowSelection,          csRowInactive,
                                scVerticalGridGroup};
    dbgTableView = table;
    dbgBandTableView = table;
    dbgCardView = table;
    // The card view differs from the two tables in its header alone, which has no background.
    dbgCardView.Header = scCardCaptions;
}

void TDMTarnel::BuildImageLists()
{
    SharedImages::FillSortDirections(ImageList16);
    // The badges bear each language's words for Have, Wish, Trade, Sell.
    SharedImages::FillStatus(ImageListStatus32, [this](int language) {
        QStringList words;
        // The words are looked up for the language handed in, not for the active one, and their
        // order must stay that of the badges.
        for (const char *key : {"IDS_RES_58639", "IDS_RES_58608", "IDS_RES_58609", "IDS_RES_58610"})
            words << siLangDispatcher.messageText(language, QLatin1String(key));
        return words;
    });
    SharedImages::FillStatusCustom(ImageListStatusCustom32);
    SharedImages::FillStatusColors(ImageListStatusCustomColors);
    SharedImages::FillFlags(ImageListFlags16);
}
