/*
 * Lets the user choose a picture and hands its path to the window that registered for the current
 * mode. Windows register callbacks per mode with Pon_Destino, and the opener sets Tipo before the
 * choice is made. A click on a file previews it through BuscaFoto; accepting calls the mode's
 * muestra and, for modes 2 and 3, also writes a row in Fotografias. The table of callbacks is
 * static and shared by the whole program, while the lists last only from Build to Unload.
 */
#include "common/frmFoto.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/PickerLists.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"

GARVENDO_FORM_IMPL(FrmFoto, frmFoto)

namespace {

// The preview frame, in twips.
constexpr int kFotoMarcoAncho = 8895;
constexpr int kFotoMarcoAlto = 5175;
// Fotografias.Ruta holds this many characters.
constexpr int kFotoRutaMaxima = 100;

// A static inside a function is built at its first use, so a window may register while other
// static objects are still being built. Entries stay until the program ends, so whatever a
// callback captures must live as long or be checked by it.
QHash<int, FrmFoto::Destino>& FotoDestinos() {
    static QHash<int, FrmFoto::Destino> destinos;
    return destinos;
}

// The opener of a mode shows the path ("" for none).
void FotoMuestra(int tipo, const QString& path) {
    // A mode nobody registered, or one without muestra, is passed over silently.
    const auto it = FotoDestinos().constFind(tipo);
    if (it != FotoDestinos().constEnd() && it->muestra) it->muestra(path);
}

}  // namespace

// insert replaces an earlier entry of the same mode, so the last window to register receives the
// picture.
void FrmFoto::Pon_Destino(unsigned char tipo, Destino destino) { FotoDestinos().insert(tipo, std::move(destino)); }

FrmFoto::FrmFoto() : ui::Form(QStringLiteral("frmFoto"), false) {}
// Must stay in this file: destroying the unique_ptr needs the full PickerLists type, which the
// header only declares.
FrmFoto::~FrmFoto() = default;

bool FrmFoto::SetFolder(const QString& folder) { return Widget() && lists_ && lists_->SetFolder(folder); }

void FrmFoto::SetPattern(const QString& pattern) {
    // Without lists the pattern is dropped, not kept for later; Build then starts with its own.
    if (Widget() && lists_) lists_->SetPattern(pattern);
}

bool FrmFoto::SelectFile(const QString& name) { return Widget() && lists_ && lists_->SelectFile(name); }

void FrmFoto::Build(QWidget* top) {
    SetCaption(QStringLiteral("Fotografías"));
    auto* main = new QHBoxLayout(top);
    auto* left = new QVBoxLayout;
    lists_ = std::make_unique<PickerLists>(top);
    left->addWidget(lists_->Drive1);
    left->addWidget(lists_->lblCarpeta);
    left->addWidget(lists_->Dir1, 1);
    left->addWidget(lists_->File1, 2);
    main->addLayout(left);
    lists_->lblCarpeta->setWordWrap(true);
    lists_->lblCarpeta->setMaximumWidth(ui::twips(3600));

    auto* right = new QVBoxLayout;
    Picture1 = new QFrame(top);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::StyledPanel);
    // BuscaFoto passes this size on as the room for the picture. A twip is 1/1440 inch, so at 96
    // dpi 15 of them make a pixel and the frame measures 593 by 345 pixels.
    Picture1->setFixedSize(ui::twips(kFotoMarcoAncho), ui::twips(kFotoMarcoAlto));
    Image1 = new QLabel(Picture1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->hide();
    right->addWidget(Picture1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* Command3 = new QPushButton(QStringLiteral("Aceptar"), top);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setToolTip(QStringLiteral("Aceptar la fotografía seleccionada (F6)"));
    // Command3 and Command1 bear the same text but differ: Command3 runs Acepta_Foto, which
    // depends on Tipo, and Command1 runs Acepta_Logo, which serves mode 0. Command3 starts hidden.
    Command3->hide();
    auto* Command1 = new QPushButton(QStringLiteral("Aceptar"), top);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Aceptar el logotipo seleccionado"));
    auto* Command4 = new QPushButton(QStringLiteral("Sin imagen"), top);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setToolTip(QStringLiteral("Quitar la imagen"));
    auto* Command2 = new QPushButton(QStringLiteral("Salir"), top);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setToolTip(QStringLiteral("Salir sin elegir (Esc)"));
    buttons->addWidget(Command3);
    buttons->addWidget(Command1);
    buttons->addWidget(Command4);
    buttons->addWidget(Command2);
    right->addLayout(buttons);
    main->addLayout(right);

    lists_->SetPattern(QStringLiteral("*.bmp;*.jpg;*.jpeg"));
    lists_->onFileClicked = [this] { BuscaFoto(); };
    lists_->onFileDoubleClicked = [this] { Acepta_Foto(); };
    QObject::connect(Command3, &QPushButton::clicked, top, [this] { Acepta_Foto(); });
    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Acepta_Logo(); });
    QObject::connect(Command4, &QPushButton::clicked, top, [this] { Sin_Foto(); });
    QObject::connect(Command2, &QPushButton::clicked, top, [this] { Close(); });
    Basico::Centra_Formulario(*this);
}

// Takes back one wait cursor the opener may have set; with none set, Qt does nothing.
void FrmFoto::Activate() { QApplication::restoreOverrideCursor(); }

void FrmFoto::Unload() {
    lists_.reset();
    // Mode 0 is told of the close whether or not a picture was accepted. Acepta_Logo calls muestra
    // before Close, so a newly accepted path has been delivered by the time al_cerrar runs.
    if (Tipo == 0) {
        const auto it = FotoDestinos().constFind(0);
        if (it != FotoDestinos().constEnd() && it->al_cerrar) it->al_cerrar();
    }
}

void FrmFoto::BuscaFoto() {
    if (!lists_ || !Image1) return;
    const QString path = Basico::Ruta_Fichero(lists_->SelectedPath());
    // The file may have been deleted since the list was filled, so its presence on disk is checked
    // as well as the selection.
    if (lists_->SelectedFile().isEmpty() || !QFileInfo(path).isFile()) {
        Image1->hide();
        return;
    }
    if (!QImageReader(path).canRead()) return;   // not a picture: the preview stays
    ShowFittedPicture(Image1, Picture1->size(), path);
}

void FrmFoto::Graba_Fotografia(const QString& referencia, const QString& ruta) {
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (base.IsOpen())
        base.Execute(QStringLiteral("INSERT INTO Fotografias (ReferenciaV, Ruta) VALUES (?, ?)"), {referencia, ruta});
    // A picture recorded already for the vehicle is refused by the table's
    // unique index; the vehicle shows it all the same.
    base.Close();
    // Drops the error of a refused duplicate so that later code does not take it for its own. An
    // Open that failed is cleared the same way, and the user is told of neither.
    db::Err::Clear();
}

void FrmFoto::Acepta_Foto() {
    if (!lists_) return;
    if (lists_->SelectedFile().isEmpty()) {
        ui::MsgBox(QStringLiteral("Ha de seleccionar un archivo."), ui::vbOKOnly, QStringLiteral("Garvendo"));
        return;
    }
    const QString path = lists_->SelectedPath();
    // Only modes 2 and 3 store the path in the table, so only they are limited: 100 characters
    // pass, 101 are refused. The window stays open for another choice.
    if ((Tipo == 2 || Tipo == 3) && path.size() > kFotoRutaMaxima) {
        ui::MsgBox(QStringLiteral("La ruta de la fotografía tiene más de %1 caracteres y no se puede guardar. "
                                  "Copie la fotografía a una carpeta de ruta más corta.")
                       .arg(kFotoRutaMaxima),
                   ui::vbExclamation, QStringLiteral("Atención"));
        return;
    }
    if (Tipo == 2 || Tipo == 3 || Tipo == 4) {
        FotoMuestra(Tipo, path);
        const auto it = FotoDestinos().constFind(Tipo);
        // Mode 4 only shows its picture. The vehicle's reference is asked for at this moment,
        // after muestra has run, and without a referencia callback no row is written.
        if (Tipo != 4 && it != FotoDestinos().constEnd() && it->referencia) Graba_Fotografia(it->referencia(), path);
    }
    Close();
}

void FrmFoto::Acepta_Logo() {
    if (!lists_) return;
    if (lists_->SelectedFile().isEmpty()) {
        ui::MsgBox(QStringLiteral("Ha de seleccionar un archivo."), ui::vbOKOnly, QStringLiteral("Garvendo"));
        return;
    }
    // The mode is the fixed 0 and not Tipo, so this button delivers to the logo's window only.
    FotoMuestra(0, lists_->SelectedPath());
    Close();
}

void FrmFoto::Sin_Foto() {
    // The empty path tells the window to show no picture. Other modes just close and keep what
    // they had, and rows already in Fotografias are left alone.
    if (Tipo == 3 || Tipo == 4) FotoMuestra(Tipo, QString());
    Close();
}

bool FrmFoto::KeyPress(int key, Qt::KeyboardModifiers) {
    // Arms the key for KeyUp, which accepts or cancels at the release.
    ArmKey(key);
    return key == Qt::Key_F6 || key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FrmFoto::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Acepta_Foto(); }, true);
}
