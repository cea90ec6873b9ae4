#include "response/response_plot_file.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cctype>
#include <cstdlib>
#include <memory>

#include "formats/translate.h"
#include "response/response_plot.h"

namespace veskarin {

namespace {

// A Qt application for drawing text where the program has none of its own.
void EnsureGuiApplication() {
    if (QCoreApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "veskarin-cli";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
}

std::string CannotWrite(const std::string& path) {
    return Tr("Не удалось записать файл") + " " + path;
}

}  // namespace

std::optional<PictureKind> PictureKindOfPath(std::string_view path) {
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    std::string ext;
    for (char c : path.substr(dot + 1))
        ext += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "png") return PICTURE_PNG;
    if (ext == "svg") return PICTURE_SVG;
    if (ext == "pdf") return PICTURE_PDF;
    return std::nullopt;
}

std::string WriteComparisonPicture(const std::string& path,
                                   const std::vector<ComparedCurve>& curves,
                                   const ComparisonView& view, int width, int height) {
    const auto kind = PictureKindOfPath(path);
    if (!kind) return Tr("Расширение файла рисунка должно быть .png, .svg или .pdf");
    if (width < 100 || height < 100 || width > 20000 || height > 20000)
        return Tr("Размер рисунка должен быть от 100 до 20000 точек");
    EnsureGuiApplication();
    const QString file = QString::fromStdString(path);
    const QRectF rect(0, 0, width, height);
    switch (*kind) {
    case PICTURE_PNG: {
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            PaintComparison(painter, rect, curves, view);
        }
        if (!image.save(file, "PNG")) return CannotWrite(path);
        return {};
    }
    case PICTURE_SVG: {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return CannotWrite(path);
        QSvgGenerator svg;
        svg.setOutputDevice(&out);
        svg.setSize(QSize(width, height));
        svg.setViewBox(rect);
        svg.setResolution(96);
        svg.setTitle(QString::fromStdString(Tr("Сравнение откликов")));
        QPainter painter;
        if (!painter.begin(&svg)) return CannotWrite(path);
        PaintComparison(painter, rect, curves, view);
        painter.end();
        out.close();
        if (out.error() != QFileDevice::NoError) return CannotWrite(path);
        return {};
    }
    case PICTURE_PDF: {
        QPdfWriter pdf(file);
        pdf.setResolution(72);
        pdf.setPageSize(QPageSize(QSizeF(width, height), QPageSize::Point));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setTitle(QString::fromStdString(Tr("Сравнение откликов")));
        QPainter painter;
        if (!painter.begin(&pdf)) return CannotWrite(path);
        PaintComparison(painter, rect, curves, view);
        painter.end();
        return {};
    }
    }
    return {};
}

}  // namespace veskarin
