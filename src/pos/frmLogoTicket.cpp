/*
 * Keeps the ticket logo's picture path and measures in a small text file, edited through a modal
 * window. Entrar sets the mission and series, fills the boxes from the file and shows the window;
 * accepting writes the boxes back in the same line order and closes. The mission, 1 or 2, decides
 * both the file and whether it has four or five lines, so reading, writing and the visible boxes
 * must agree on it. The picture chooser returns its path through a callback registered at program
 * start. The static-like getters bypass the window and read the series file at each call.
 */
#include "pos/frmLogoTicket.h"

#include "common/Basico.h"
#include "common/frmFoto.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "printlayout/frmConfImp.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmLogoTicket, frmLogoTicket)

namespace {

QStringList LogoLineas(const QString& serie) {
    QStringList l;
    // The read result is not checked: without lines the path getter gives "" and the measures give
    // 0.
    files::ReadLines(Basico::Ruta_Fichero(QStringLiteral("LogoTicket") + serie + QStringLiteral(".ini")), l);
    return l;
}

// linea is an index from 0, where 0 is the path; a line the file lacks gives 0.
double LogoMedida(const QString& serie, int linea) {
    const QStringList l = LogoLineas(serie);
    return linea < l.size() ? Basico::Val(l.at(linea).trimmed()) : 0;
}

// A measure as the file keeps it: "." decimals, no thousands separator. A
// box read with the program's amount reader: "2,5" is 2.5.
QString LogoNumero(const QLineEdit* box) { return Basico::Numero_SQL(box ? Basico::ParseAmount(box->text()) : 0); }

// The picture chooser hands the ticket logo back here.
const bool kLogoTicketRecibeFoto = [] {
    // Runs during static initialisation, so it only stores the callback; the window itself is
    // first asked for when a picture is chosen. The number 4 must equal the Tipo that
    // Elige_Logotipo sets.
    FrmFoto::Destino destino;
    destino.muestra = [](const QString& path) {
        // The label is found by its object name, so the name given in Build has to stay "lblRuta".
        if (auto* label = frmLogoTicket().Ctl<QLabel>(QStringLiteral("lblRuta"))) label->setText(path);
    };
    FrmFoto::Pon_Destino(4, std::move(destino));
    return true;
}();
}  // namespace

FrmLogoTicket::FrmLogoTicket() : ui::Form(QStringLiteral("frmLogoTicket"), false) {}

QString FrmLogoTicket::Ruta_Logotipo(const QString& Serie) { return LogoLineas(Serie).value(0); }
// These indexes fit the four-line file of a series. In the five-line file of mission 2, index 3 is
// the vertical start and the height is at 4.
double FrmLogoTicket::Inicio_Logotipo(const QString& Serie) { return LogoMedida(Serie, 1); }
double FrmLogoTicket::Ancho_Logotipo(const QString& Serie) { return LogoMedida(Serie, 2); }
double FrmLogoTicket::Alto_Logotipo(const QString& Serie) { return LogoMedida(Serie, 3); }

void FrmLogoTicket::Build(QWidget* top) {
    SetCaption(QStringLiteral("Configuración del logotipo"));
    auto* grid = new QGridLayout(top);
    cmdRuta = new QPushButton(QStringLiteral("&Ruta Logotipo"), top);
    cmdRuta->setObjectName(QStringLiteral("cmdRuta"));
    cmdRuta->setToolTip(QStringLiteral("Elegir la imagen del logotipo"));
    lblRuta = new QLabel(top);
    lblRuta->setObjectName(QStringLiteral("lblRuta"));
    lblRuta->setFrameShape(QFrame::StyledPanel);
    lblRuta->setMinimumWidth(ui::twips(4200));
    grid->addWidget(cmdRuta, 0, 0);
    grid->addWidget(lblRuta, 0, 1, 1, 3);
    // Makes one measure box; the object name is the only thing that differs between the four.
    auto caja = [top](const char* nombre) {
        auto* t = new QLineEdit(top);
        t->setObjectName(QLatin1String(nombre));
        t->setMaxLength(12);
        t->setToolTip(QStringLiteral("Centímetros"));
        return t;
    };
    auto rotulo = [top](const QString& texto, QLineEdit* caja) {
        auto* l = new QLabel(texto, top);
        // The buddy makes the "&" letter of the label move the focus to its box, which is why the
        // boxes are created before their labels.
        l->setBuddy(caja);
        return l;
    };
    txtIniX = caja("txtIniX");
    txtAncho = caja("txtAncho");
    txtIniY = caja("txtIniY");
    txtAlto = caja("txtAlto");
    lblIniY = rotulo(QStringLiteral("Inicio &vertical:"), txtIniY);
    lblAlto = rotulo(QStringLiteral("A&lto:"), txtAlto);
    grid->addWidget(rotulo(QStringLiteral("Inicio &horizontal:"), txtIniX), 1, 0);
    grid->addWidget(txtIniX, 1, 1);
    grid->addWidget(rotulo(QStringLiteral("&Ancho:"), txtAncho), 1, 2);
    grid->addWidget(txtAncho, 1, 3);
    grid->addWidget(lblIniY, 2, 0);
    grid->addWidget(txtIniY, 2, 1);
    grid->addWidget(lblAlto, 2, 2);
    grid->addWidget(txtAlto, 2, 3);
    auto* botones = new QHBoxLayout;
    cmdOk = new QPushButton(QStringLiteral("Aceptar"), top);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setToolTip(QStringLiteral("Guardar el logotipo (F6)"));
    Command7 = new QPushButton(QStringLiteral("Cancelar"), top);
    Command7->setObjectName(QStringLiteral("Command7"));
    Command7->setToolTip(QStringLiteral("Cerrar sin guardar (Esc)"));
    botones->addStretch(1);
    botones->addWidget(cmdOk);
    botones->addWidget(Command7);
    grid->addLayout(botones, 3, 0, 1, 4);
    // With top as context object, the connections end when the window's widget is destroyed.
    QObject::connect(cmdRuta, &QPushButton::clicked, top, [this] { Elige_Logotipo(); });
    QObject::connect(cmdOk, &QPushButton::clicked, top, [this] { Acepta_Logotipo(); });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Cierra_Sin_Cambios(); });
    SetSize(6600, 2535);
}

void FrmLogoTicket::Entrar(const QString& Serie, int Mision) {
    // Any mission other than 2 is taken as 1, so the rest of the class tests only for 2.
    iMision = Mision == 2 ? 2 : 1;
    sSerie = Serie;
    // The controls must exist before Lee_Logotipo, which uses them without a null check.
    Widget();
    // Mission 1 needs three rows: the height goes beside the width.
    const bool vertical = iMision == 2;
    if (lblIniY) lblIniY->setVisible(vertical);
    if (txtIniY) txtIniY->setVisible(vertical);
    Lee_Logotipo();
    CentreInMain();
    ShowModal();
}

// In mission 2 sSerie already holds a file name and is used as it is; in mission 1 "A" becomes
// LogoTicketA.ini.
QString FrmLogoTicket::Fichero() const {
    return Basico::Ruta_Fichero(iMision == 2 ? sSerie : QStringLiteral("LogoTicket") + sSerie + QStringLiteral(".ini"));
}

void FrmLogoTicket::Lee_Logotipo() {
    QStringList l;
    const bool existe = files::ReadLines(Fichero(), l);
    // Without the file the boxes stay blank. With a file that is too short, value(i) gives an
    // empty text instead of failing, and that goes through the same number conversion.
    auto numero = [&](int i) { return existe ? Basico::Numero_SQL(Basico::Val(l.value(i).trimmed())) : QString(); };
    lblRuta->setText(existe ? l.value(0) : QString());
    txtIniX->setText(numero(1));
    txtAncho->setText(numero(2));
    // The vertical start sits before the height, so the height is index 4 in mission 2 and index 3
    // in mission 1.
    if (iMision == 2) {
        txtIniY->setText(numero(3));
        txtAlto->setText(numero(4));
    } else {
        txtAlto->setText(numero(3));
    }
}

// Writes the lines in the order Lee_Logotipo and the getters expect: path, start, width, then the
// vertical start in mission 2 only, and the height last. A mission 1 logo starting at 1, 4.5 wide
// and 2 high is stored as the path, 1, 4.5 and 2.
bool FrmLogoTicket::Graba_Logotipo() {
    QStringList l{lblRuta->text(), LogoNumero(txtIniX), LogoNumero(txtAncho)};
    if (iMision == 2) l << LogoNumero(txtIniY);
    l << LogoNumero(txtAlto);
    return files::WriteLines(Fichero(), l);
}

void FrmLogoTicket::Acepta_Logotipo() {
    // On failure the window stays open, so what was typed is kept and can be saved again.
    if (!Graba_Logotipo()) {
        ui::MsgBox(QStringLiteral("No se ha podido guardar el logotipo en %1.").arg(Fichero()), ui::vbExclamation,
                   QStringLiteral("Atención"));
        return;
    }
    Close();
}

void FrmLogoTicket::Cierra_Sin_Cambios() { Close(); }

void FrmLogoTicket::Elige_Logotipo() {
    FrmFoto& foto = frmFoto();
    const QString ruta = lblRuta ? lblRuta->text() : QString();
    foto.Widget();
    // The chooser opens in the folder of the current picture; with no picture it keeps the folder
    // it has.
    if (!ruta.isEmpty()) foto.SetFolder(FrmConfImp::SoloDirectorio(ruta));
    foto.SetPattern(QStringLiteral("*.bmp;*.jpg;*.jpeg;"));
    // Selects the callback registered above, which puts the chosen path into lblRuta.
    foto.Tipo = 4;
    // The stored file is selected even when the names differ by blanks.
    const QString nombre = Basico::Quita_Espacios(FrmConfImp::SoloArchivo(ruta));
    if (auto* lista = foto.Ctl<QListWidget>(QStringLiteral("File1"))) {
        // An empty name never enters the loop, so nothing is selected without a stored picture.
        // The loop does not stop at a match: if several names are equal without blanks, the last
        // becomes the current row.
        for (int i = 0; i < lista->count() && !nombre.isEmpty(); ++i)
            if (Basico::Quita_Espacios(lista->item(i)->text()) == nombre) {
                lista->setCurrentRow(i);
                lista->item(i)->setSelected(true);
            }
    }
    foto.BuscaFoto();
    if (auto* b = foto.Ctl<QPushButton>(QStringLiteral("Command1"))) b->hide();
    if (auto* b = foto.Ctl<QPushButton>(QStringLiteral("Command3"))) b->show();
    // No result is read after the call, because the choice arrives through the callback. The new
    // path is only in the label until Acepta_Logotipo writes it.
    foto.ShowModal();
}

bool FrmLogoTicket::KeyPress(int key, Qt::KeyboardModifiers) {
    // The press only arms the key; the action runs in KeyUp, when the key is released.
    ArmKey(key);
    return false;
}

bool FrmLogoTicket::KeyUp(int key, Qt::KeyboardModifiers) {
    // The accept action is the same method the Aceptar button calls, so key and button save and
    // report failures alike.
    return AcceptCancelOnRelease(key, [this] { Acepta_Logotipo(); }, false);
}
