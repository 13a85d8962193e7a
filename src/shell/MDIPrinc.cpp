#include "shell/MDIPrinc.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QScreen>
#include <QVBoxLayout>

GARVENDO_FORM_IMPL(FrmMDIPrinc, MDIPrinc)

namespace {

// A box painted with one colour, as the classic picture bar's boxes are.
QWidget* ColouredBox(QWidget* parent, const QString& name, int bgr) {
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, ui::VbColor(bgr));
    box->setPalette(palette);
    return box;
}

}  // namespace

FrmMDIPrinc::FrmMDIPrinc() : ui::Form(QStringLiteral("MDIPrinc"), false) {}

QWidget* FrmMDIPrinc::CreateTopLevel() {
    return new QMainWindow;
}

void FrmMDIPrinc::Build(QWidget* top) {
    auto* window = static_cast<QMainWindow*>(top);

    QAction* salir = window->menuBar()->addAction(QStringLiteral("&Salir"));
    salir->setObjectName(QStringLiteral("mnuSalir"));
    QObject::connect(salir, &QAction::triggered, window, [this] { Close(); });

    auto* central = new QWidget(window);
    central->setObjectName(QStringLiteral("Cliente"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The classic picture bar; for now it holds the output list.
    QWidget* bar = ColouredBox(central, QStringLiteral("Picture2"), 0xC0C0C0);
    bar->setFixedHeight(ui::twips(615));
    QWidget* output = ColouredBox(bar, QStringLiteral("Picture5"), 0xFF8080);
    output->setGeometry(ui::twips(11220), 0, ui::twips(3900), ui::twips(580));
    auto* label = new QLabel(QStringLiteral("Imprimir por:"), output);
    label->setObjectName(QStringLiteral("lblImprimir"));
    QPalette labelPalette = label->palette();
    labelPalette.setColor(QPalette::WindowText, ui::VbColor(0xFFFFFF));
    label->setPalette(labelPalette);
    auto* printers = new QComboBox(output);
    printers->setObjectName(QStringLiteral("cmbImpresora"));
    printers->setEditable(false);
    const int margin = ui::twips(60);
    const int labelWidth = label->sizeHint().width();
    label->setGeometry(margin, 0, labelWidth, ui::twips(580));
    const int comboLeft = margin + labelWidth + margin;
    printers->setGeometry(comboLeft, (ui::twips(580) - printers->sizeHint().height()) / 2,
                          ui::twips(3900) - comboLeft - margin, printers->sizeHint().height());
    layout->addWidget(bar);

    auto* area = new QMdiArea(central);
    area->setObjectName(QStringLiteral("MdiArea"));
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(area, 1);
    area_ = area;

    window->setCentralWidget(central);
    // Maximised; sized to the screen as well, for desktops without a window
    // manager to do it.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window->resize(screen->availableGeometry().size());
    window->setWindowState(Qt::WindowMaximized);
}

void FrmMDIPrinc::Load() {
    SetCaption(QStringLiteral("Garvendo"));
    Rellena_Impresoras();
}

bool FrmMDIPrinc::QueryUnload() {
    const int answer = ui::MsgBox(QStringLiteral("¿Realmente desea salir de la aplicación?"),
                                  ui::vbQuestion | ui::vbYesNo, Caption());
    if (answer != ui::vbYes) return false;
    QCoreApplication::quit();
    return true;
}

QMainWindow* FrmMDIPrinc::MainWindow() {
    return static_cast<QMainWindow*>(Widget());
}

QMdiArea* FrmMDIPrinc::MdiArea() {
    Widget();
    return area_;
}

QWidget* FrmMDIPrinc::Picture2() {
    return Ctl<QWidget>(QStringLiteral("Picture2"));
}

double FrmMDIPrinc::ScaleWidth() {
    QMdiArea* area = MdiArea();
    if (!area) return 0;
    if (!area->isVisible()) MainWindow()->layout()->activate();
    return ui::toTwips(area->viewport()->width());
}

double FrmMDIPrinc::ScaleHeight() {
    QMdiArea* area = MdiArea();
    if (!area) return 0;
    if (!area->isVisible()) MainWindow()->layout()->activate();
    return ui::toTwips(area->viewport()->height());
}

void FrmMDIPrinc::Rellena_Impresoras() {
    auto* list = Ctl<QComboBox>(QStringLiteral("cmbImpresora"));
    if (!list) return;
    list->clear();
    list->addItem(QStringLiteral("Vista Previa-Crear PDF"));
    list->addItem(QStringLiteral("Envio EMail"));
    const QString current = QPrinterInfo::defaultPrinterName();
    int chosen = 0;
    const QStringList installed = QPrinterInfo::availablePrinterNames();
    for (const QString& name : installed) {
        list->addItem(name);
        if (!current.isEmpty() && name == current) chosen = list->count() - 1;
    }
    list->setCurrentIndex(chosen);
}

void FrmMDIPrinc::Fija_Impresora() {
    // The main window is not loaded for this: without it the choice stays.
    if (!IsLoaded()) return;
    auto* list = Ctl<QComboBox>(QStringLiteral("cmbImpresora"));
    if (!list) return;
    indiceImpresora_ = list->currentIndex();
    impresoraElegida_ = indiceImpresora_ >= 0 ? list->currentText() : QString();
}
