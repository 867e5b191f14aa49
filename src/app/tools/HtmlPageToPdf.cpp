// Prints one HTML page of the manual to an A4 PDF at build time.
// Usage: HtmlPageToPdf <page.html> <output.pdf>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>

namespace {

// Pictures and the style sheet are named relative to the page's folder.
class ManualPage : public QTextDocument {
public:
    explicit ManualPage(const QString &folder) : FFolder(folder) {}

protected:
    // Resolves the name's path against the page's folder: with folder /m, "img/a.png" becomes
    // /m/img/a.png, and an absolute path stays as it is. A picture that cannot be read is reported
    // on stderr but still returned as a null image, so printing goes on without it.
    QVariant loadResource(int type, const QUrl &name) override
    {
        const QString path = QDir(FFolder).filePath(name.path());
        if (type == QTextDocument::ImageResource) {
            const QImage image(path);
            if (image.isNull())
                std::fprintf(stderr, "cannot read picture %s\n", qPrintable(path));
            return image;
        }
        if (type == QTextDocument::StyleSheetResource) {
            QFile file(path);
            // An unreadable style sheet gives an empty sheet with no message, unlike a picture.
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        }
        return QTextDocument::loadResource(type, name);
    }

private:
    QString FFolder;
};

}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name counts as the first argument, so two paths make three. Wrong usage exits
    // with 2, an unreadable page with 1.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: HtmlPageToPdf page.html output.pdf\n");
        return 2;
    }
    QFile page(args.at(1));
    if (!page.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    // The folder has to be known before setHtml, since parsing can already ask loadResource for
    // the style sheet.
    ManualPage document(QFileInfo(page).absolutePath());
    document.setHtml(QString::fromUtf8(page.readAll()));

    QPdfWriter writer(args.at(2));
    writer.setResolution(300);
    // The title comes from the parsed HTML, so this must follow setHtml.
    writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
    writer.setCreator(QStringLiteral("Vorelia"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                                     QPageLayout::Millimeter));
    document.print(&writer);
    return 0;
}
