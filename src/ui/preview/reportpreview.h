#pragma once

#include "core/report/reportitems.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QToolBar;

// The print preview of a laid-out report, with printing and saving as PDF. The pages are drawn
// by the same painter that prints them and writes the PDF.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    // `fileName` is the name offered when saving as PDF.
    ReportPreview(std::vector<report::Page> pages, const QString& title, const QString& fileName,
                  QWidget* parent = nullptr);
    ~ReportPreview() override;

    const std::vector<report::Page>& pages() const { return pages_; }
    int currentPage() const;

    // Writes the PDF; says so in a message when the file cannot be written.
    bool saveAsPdf(const QString& fileName);

public slots:
    void print();
    void askAndSaveAsPdf();
    void showPage(int page);

private:
    QToolBar* buildToolBar();
    void paintPreview(QPrinter* printer);
    void updatePageLabel();

    std::vector<report::Page> pages_;
    QString title_;
    QString fileName_;
    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget* view_ = nullptr;
    QLabel* pageLabel_ = nullptr;
};

// Opens the preview of one report. While that preview is open the report is busy: a new request
// does nothing.
class ReportPreviewer {
public:
    using Producer = std::function<std::vector<report::Page>()>;

    ReportPreviewer(QString title, QString fileName, Producer produce);

    bool busy() const;
    // Unless busy: fills and lays out the report and shows its preview over `parent`. An error of
    // the tables is shown as a message with its own text, and no preview opens.
    void open(QWidget* parent);
    ReportPreview* preview() const { return preview_; }

private:
    QString title_;
    QString fileName_;
    Producer produce_;
    QPointer<ReportPreview> preview_;
};
