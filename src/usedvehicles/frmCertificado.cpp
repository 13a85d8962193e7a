/*
 * Lets a clerk fill in, number and print a certificate for solar film fitted to a vehicle. Build
 * creates the boxes, Load reads the stored fixed texts into them and lays out the page, and from
 * then on the boxes themselves hold the document: saving and printing read straight from them.
 * Numbering adds a row to the database of the current year and keeps the number in the form.
 * Printing issues no number, so a certificate has to be numbered before it is printed.
 */
#include "usedvehicles/frmCertificado.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Perfil.h"
#include "platform/db/Database.h"
#include "platform/print/Eleccion.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "usedvehicles/TextosFijos.h"
#include "workshop/frmLocAparatos.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmCertificado, frmCertificado)

const QString FrmCertificado::kFichero = QStringLiteral("ConfCertificado.ini");
// Compared with the whole text of the client's box to empty it on entry and before printing.
// FrmContrato::Entrar spells out the same words as a literal, so a new wording has to be changed
// there too.
const QString FrmCertificado::kDatosCliente = QStringLiteral("(introducir datos cliente)");

namespace frmcertificado_cpp {

constexpr int kAzulCert = 0xFF0000;

// These paragraphs are starting texts: Build puts them in the boxes before Lee_Textos reads the
// stored ones. The words in brackets are blanks to be replaced on the page, and each print saves
// the result.
const char* const kInstalador =
    "La empresa (nombre de la empresa), con domicilio en (dirección) de (ciudad) y número de registro "
    "industrial xx/xxxx, está especializada en la instalación de láminas de control solar de la marca "
    "(marca), según el certificado expedido en (ciudad) por (empresa certificadora) con fecha "
    "(fecha), y con la autorización de la Delegación de Industria y Energía de (ciudad) de fecha "
    "(fecha).\n";
const char* const kInstalacion =
    "Que ha instalado las láminas de control solar, siguiendo la normativa en cuanto a colocación y "
    "seguridad en el vehículo:\n";
const char* const kAutorizacion =
    "Las láminas de la marca (marca) están autorizadas por la Consejería de Industria y Energía del "
    "gobierno regional con el número de registro xx/xx y la contraseña (contraseña), y la reforma se ha "
    "realizado según el proyecto técnico número xxxxx visado por el Colegio Oficial de Ingenieros, al "
    "amparo de dichas autorizaciones y cumpliendo las condiciones establecidas.\n";

QFont Tahoma(double puntos) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(puntos);
    f.setBold(true);
    return f;
}

void AvisoCertificado(const QString& texto) {
    ui::MsgBox(texto, ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Atención"));
}

}  // namespace frmcertificado_cpp

using namespace frmcertificado_cpp;

FrmCertificado::FrmCertificado() : ui::Form(QStringLiteral("frmCertificado"), true) {}

void FrmCertificado::Build(QWidget* top) {
    SetCaption(QStringLiteral("Certificado de instalación"));
    SetClientSize(10920, 8595);
    textos_fijos::Pagina_Blanca(top);
    // A box goes in the slot of its index and carries that index in its object name: fijo(4, ...)
    // fills txtFijo[4] as "txtFijo(4)". Slots 7 to 12 get no box and stay null, so a loop over the
    // whole array must expect null pointers.
    auto fijo = [&](int i, int l, int t, int w, int h, const char* texto, int color = 0, bool centrado = false,
                    double puntos = 9.75) {
        txtFijo[i] = textos_fijos::Caja(top, QStringLiteral("txtFijo(%1)").arg(i), l, t, w, h,
                                        QString::fromUtf8(texto), color, centrado, puntos);
    };
    auto parrafo = [&](int i, int t, int h, const char* texto) {
        txtFijoM[i] = textos_fijos::Caja_Parrafo(top, QStringLiteral("txtFijoM(%1)").arg(i), 120, t, 10695, h,
                                                 QString::fromUtf8(texto));
    };

    fijo(0, 120, 120, 10455, 375, "CERTIFICADO DE INSTALACIÓN", kAzulCert, true, 12);
    fijo(1, 120, 480, 375, 285, "En");
    fijo(2, 480, 480, 1215, 285, "");
    fijo(3, 1680, 480, 375, 285, "a:");
    txtVariable[0] = textos_fijos::Caja(top, QStringLiteral("txtVariable(0)"), 2040, 480, 1575, 285, QString());
    parrafo(0, 840, 1125, kInstalador);
    fijo(4, 120, 2040, 5295, 360, "CERTIFICA:", 0, true);
    parrafo(1, 2415, 810, kInstalacion);
    txtVariableM0 = textos_fijos::Caja_Parrafo(top, QStringLiteral("txtVariableM(0)"), 120, 3240, 10695, 585, QString());
    fijo(5, 120, 3840, 375, 285, "a:");
    txtVariableM1 = textos_fijos::Caja(top, QStringLiteral("txtVariableM(1)"), 480, 3840, 5775, 360, QString());
    parrafo(2, 4320, 705, kAutorizacion);
    fijo(6, 120, 5160, 10695, 285, "Fdo.:");

    // The button is not kept in a member. Compone finds it again by its object name, so the name
    // here and the one there have to match.
    auto* Picture6 = textos_fijos::Boton_Fecha(top, QStringLiteral("Picture6"), 3600, 480, txtVariable[0]);
    (void)Picture6;
    auto boton = [&](const QString& nombre, const QString& texto, int l, int t, int w, int h) {
        auto* b = new QPushButton(texto, top);
        b->setObjectName(nombre);
        ui::Place(b, l, t, w, h);
        return b;
    };
    Command26 = boton(QStringLiteral("Command26"), QStringLiteral("Imprimir"), 6000, 7920, 1335, 495);
    Command7 = boton(QStringLiteral("Command7"), QStringLiteral("Cancelar"), 9120, 7920, 1575, 495);
    Command1 = boton(QStringLiteral("Command1"), QStringLiteral("Selección Vehículo/Cliente"), 6240, 3840, 4215, 495);

    // The vehicle: make, model, chassis and plate (no focus colours).
    struct Dato { const char* caption; const char* nombre; QLineEdit** caja; int top; int largo; };
    // A row carries the address of a member pointer, so the loop can create the box and store it
    // in the right member through d.caja. The tops given here last only until Compone regroups the
    // boxes.
    const Dato datos[] = {{"Marca:", "txtmarca", &txtmarca, 5760, 50},
                          {"Modelo:", "txtmodelo", &txtmodelo, 6240, 50},
                          {"Nº Bastidor:", "txtbastidor", &txtbastidor, 6720, 50},
                          {"Matrícula:", "txtmatricula", &txtmatricula, 7200, 50}};
    int etiqueta = 3;
    for (const Dato& d : datos) {
        auto* caption = new QLabel(QString::fromUtf8(d.caption), top);
        caption->setObjectName(QStringLiteral("Label%1").arg(etiqueta++));
        caption->setFont(Tahoma(9.75));
        ui::Place(caption, 1035, d.top, 1740, 375);   // "Nº Bastidor:" whole
        auto* caja = new QLineEdit(top);
        caja->setObjectName(QLatin1String(d.nombre));
        caja->setFont(Tahoma(9.75));
        caja->setMaxLength(d.largo);
        textos_fijos::Color_Texto(caja, kAzulCert);
        // Compone finds the caption of a box only through this link and then moves it; without the
        // buddy it would get a null pointer.
        caption->setBuddy(caja);
        ui::Place(caja, 2775, d.top, 2535, 375);
        *d.caja = caja;
    }
    cmdOK = boton(QStringLiteral("cmdOK"), QStringLiteral("Ok"), 7440, 7920, 1575, 495);

    // Hidden: the print flag and the copies count, kept in the texts file.
    chImpresion0 = new QCheckBox(top);
    chImpresion0->setObjectName(QStringLiteral("chImpresion(0)"));
    chImpresion0->setChecked(true);
    chImpresion0->hide();
    auto* Label1 = new QLabel(QStringLiteral("Número de impresiones:"), top);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->hide();
    fijo(13, 6240, 5640, 600, 285, "1");
    txtFijo[13]->hide();

    textos_fijos::Colorea_Foco(txtVariableM1, [this] {
        if (textos_fijos::Sin_Saltos(txtVariableM1->text()) == kDatosCliente) txtVariableM1->clear();
        textos_fijos::Color_Texto(txtVariableM1, kAzulCert);
    });
    QObject::connect(cmdOK, &QPushButton::clicked, top, [this] { Numera_Certificado(); });
    QObject::connect(Command26, &QPushButton::clicked, top, [this] { Imprime(); });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Selecciona_Vehiculo(); });
}

// The order matters: the texts come first because Compone makes paragraphs as high as their text,
// centring needs the final window size, and the focus goes last, on the finished page.
void FrmCertificado::Load() {
    Lee_Textos();
    Compone();
    Basico::Centra_Formulario(*this);
    textos_fijos::Foco_Primera_A_Rellenar(Widget(), kDatosCliente);
}

// The page read down: each paragraph as high as its text and without a
// frame, the data to fill in framed, the client's row level with its
// button; the vehicle's boxes and the buttons below the page.
void FrmCertificado::Compone() {
    using namespace textos_fijos;
    constexpr int kHueco = 4;
    for (QPlainTextEdit* p : txtFijoM) {
        Como_Texto(p);
        Alto_Texto(p);
    }
    Como_Dato(txtVariableM0);
    Alto_Lineas(txtVariableM0, 4);
    for (QLineEdit* v : {txtFijo[2], txtVariable[0], txtVariableM1}) {
        Como_Dato(v);
        v->resize(v->width(), v->sizeHint().height());
    }
    // The place's box ends clear of the "a:" after it.
    txtFijo[2]->resize(txtFijo[3]->x() - txtFijo[2]->x() - 4, txtFijo[2]->height());
    // The client's box takes the room up to the selection button, less 6 pixels. At 15 twips a
    // pixel the button starts at 416 (6240) and the box at 32 (480), so the width is 416 - 32 - 6
    // = 378.
    txtVariableM1->resize(Command1->x() - txtVariableM1->x() - 6, txtVariableM1->height());
    auto* Picture6 = Ctl<QWidget>(QStringLiteral("Picture6"));
    // y runs down the page in pixels: a Fila call places one row at y and returns the top of the
    // next, so the order of these calls is the order on the page.
    int y = Fila(ui::twips(120), {txtFijo[0]}, kHueco);
    y = Fila(y, {txtFijo[1], txtFijo[2], txtFijo[3], txtVariable[0], Picture6}, kHueco);
    Picture6->setGeometry(Picture6->x(), txtVariable[0]->y(), Picture6->width(), txtVariable[0]->height());
    y = Fila(y, {txtFijoM[0]}, kHueco);
    y = Fila(y, {txtFijo[4]}, kHueco);
    y = Fila(y, {txtFijoM[1]}, kHueco);
    y = Fila(y, {txtVariableM0}, kHueco);
    y = Fila(y, {txtFijo[5], txtVariableM1, Command1}, kHueco);
    y = Fila(y, {txtFijoM[2]}, kHueco);
    y = Fila(y, {txtFijo[6]}, 2 * kHueco);
    // Make and model, chassis and plate: two pairs a row.
    const auto caption = [this](QLineEdit* caja) -> QWidget* {
        for (QLabel* l : caja->parentWidget()->findChildren<QLabel*>())
            if (l->buddy() == caja) return l;
        return nullptr;
    };
    // The shift from the first column to the second. At 15 twips a pixel the make's caption stands
    // at 69 (1035) and the second column at 380 (5700), which gives 311; the make's box at 185
    // then puts the model's box at 496.
    const int segunda = ui::twips(5700) - caption(txtmarca)->x();
    for (auto [primera, otra] : {std::pair{txtmarca, txtmodelo}, std::pair{txtbastidor, txtmatricula}}) {
        for (QLineEdit* caja : {primera, otra}) caja->resize(caja->width(), caja->sizeHint().height());
        for (QWidget* w : {caption(otra), static_cast<QWidget*>(otra)})
            w->move((w == otra ? primera->x() : caption(primera)->x()) + segunda, w->y());
        y = Fila(y, {caption(primera), primera, caption(otra), otra}, kHueco);
    }
    y = Fila(y + 2 * kHueco, {Command26, cmdOK, Command7}, 0);
    // y and the margin are in pixels while SetClientSize takes twips, hence the factor 15: a page
    // ending at y = 500 gives (500 + 8) * 15 = 7620.
    SetClientSize(10920, (y + ui::twips(120)) * 15);
}

// Imprime, Numera_Certificado and Parrafo_Vehiculo test these pointers for null to know that there
// are no boxes. numero_ is left alone, so the last number is still there when the window is opened
// again.
void FrmCertificado::Unload() {
    for (auto*& c : txtFijo) c = nullptr;
    for (auto*& c : txtFijoM) c = nullptr;
    txtVariable[0] = nullptr;
    txtVariableM0 = nullptr;
    txtVariableM1 = nullptr;
    txtmarca = txtmodelo = txtbastidor = txtmatricula = nullptr;
    chImpresion0 = nullptr;
    Command1 = Command26 = cmdOK = Command7 = nullptr;
}

// Widget() comes first to have the window built: the box pointers used next are null until Build
// has run. A date or vehicle paragraph typed by hand is overwritten.
void FrmCertificado::Entrar(const QString& Fecha, const QString& Vehiculo) {
    Widget();
    txtVariable[0]->setText(Fecha);
    txtVariableM0->setPlainText(Vehiculo);
    Basico::Centra_Formulario(*this);
    Show();
    if (QWidget* w = Widget()) {
        w->activateWindow();
        // On the first box to fill, not on the page's title.
        textos_fijos::Foco_Primera_A_Rellenar(w, kDatosCliente);
    }
}

// Hands the locator pointers to this window's own boxes. The target is emptied first so that
// nothing from an earlier selection remains in it. The pointers hold only while this window is
// loaded, and it may be gone when the call returns, hence the IsLoaded test.
void FrmCertificado::Selecciona_Vehiculo() {
    FrmLocAparatos& loc = frmLocAparatos();
    loc.Destino_Certificado = {};
    loc.Destino_Certificado.Cliente = txtVariableM1;
    loc.Destino_Certificado.Matricula = txtmatricula;
    loc.Destino_Certificado.Marca = txtmarca;
    loc.Destino_Certificado.Modelo = txtmodelo;
    loc.Destino_Certificado.Chasis = txtbastidor;
    loc.Selecciona_Certificado();
    if (IsLoaded()) Show();
}

QString FrmCertificado::Parrafo_Vehiculo() const {
    if (!txtmarca) return QString();
    return textos_fijos::Texto_Vehiculo(txtmarca->text(), txtmodelo->text(), txtbastidor->text(), txtmatricula->text());
}

// ------------------------------------------------------------------ issuing

bool FrmCertificado::Numera_Certificado() {
    if (!Basico::Tiene_Permiso(6)) {
        AvisoCertificado(QStringLiteral("El técnico actual no tiene permiso para emitir certificados."));
        return false;
    }
    // Read once for both the file name and the stored date, so a certificate issued around
    // midnight at the end of the year cannot carry a date of one year and sit in the database of
    // the other.
    const QDate hoy = QDate::currentDate();
    const QString matricula = txtmatricula ? txtmatricula->text() : QString();
    const QString fichero = QString::number(hoy.year()) + QStringLiteral(".mdb");
    auto fallo = [&](db::Database& base) {
        // The description is copied before the error is cleared, which would lose it. Returning
        // false lets a failing step end with "return fallo(base)", with the transaction rolled
        // back.
        const QString motivo = db::Err::Description();
        if (base.InTransaction()) base.Rollback();
        db::Err::Clear();
        AvisoCertificado(QStringLiteral("No se ha podido emitir el certificado en ") + fichero +
                         (motivo.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + motivo));
        return false;
    };
    db::Err::Clear();
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(fichero));
    if (!base.IsOpen() || !base.BeginTrans()) return fallo(base);
    // The highest number of the year and the new row, in one write
    // transaction: no other workstation takes the same number meanwhile.
    const QVariant ultimo = base.Scalar(QStringLiteral("SELECT MAX(Numero) FROM Certificados"));
    if (db::Err::Failed()) return fallo(base);
    // MAX over an empty table gives NULL, so the first certificate of a year is number 1; after 41
    // comes 42. With 32767 stored, n would be 32768 and the issue is refused.
    const qint64 n = ultimo.isNull() ? 1 : ultimo.toLongLong() + 1;
    if (n > 32767) {
        db::Err::Raise(db::errExecute, QStringLiteral("se ha llegado al último número de certificado del año"));
        return fallo(base);
    }
    if (!base.Execute(QStringLiteral("INSERT INTO Certificados (Numero, Fecha, Matricula) VALUES (?, ?, ?)"),
                      {n, hoy.toString(QStringLiteral("dd/MM/yyyy")), matricula}) ||
        !base.CommitTrans())
        return fallo(base);
    // Reached only after the commit has succeeded, so a number that was rolled back is never
    // printed.
    numero_ = static_cast<int>(n);
    return true;
}

// ------------------------------------------------------------------ texts file

namespace frmcertificado_cpp {
// One list serves both reading and saving, so the two cover the same boxes. It takes slots 0 to 6
// and 13 because the others are null, and leaves out the date, client and vehicle, which belong to
// a single certificate.
QList<textos_fijos::Elemento> ElementosCert(FrmCertificado& f) {
    QList<textos_fijos::Elemento> e;
    for (int i = 0; i <= 6; ++i) e.append({textos_fijos::Elemento::Linea, f.txtFijo[i]});
    e.append({textos_fijos::Elemento::Linea, f.txtFijo[13]});
    for (QPlainTextEdit* c : f.txtFijoM) e.append({textos_fijos::Elemento::Parrafo, c});
    e.append({textos_fijos::Elemento::Marca, f.chImpresion0});
    return e;
}
}  // namespace frmcertificado_cpp

void FrmCertificado::Lee_Textos() { textos_fijos::Lee(kFichero, ElementosCert(*this)); }

bool FrmCertificado::Graba_Textos() { return textos_fijos::Graba(kFichero, ElementosCert(*this)); }

// ------------------------------------------------------------------ printing

void FrmCertificado::Imprime() {
    if (!txtmatricula) return;
    if (txtmatricula->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Tiene que introducir un Vehículo"), ui::vbOKOnly, QStringLiteral("Garvendo"));
        return;
    }
    // The date and the vehicle paragraph are set anew at each print, so the printout follows the
    // four vehicle boxes and not what stood in the paragraph.
    Entrar(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), Parrafo_Vehiculo());
    if (textos_fijos::Sin_Saltos(txtVariableM1->text()) == kDatosCliente) txtVariableM1->clear();
    Graba_E_Imprime();
}

// Saving first keeps wording corrected on the page for the next time the window loads. The printer
// is chosen before anything is sent to it, and the hidden check box, whose state is part of the
// texts file, decides whether the certificate is printed.
void FrmCertificado::Graba_E_Imprime() {
    Graba_Textos();
    print::Fija_Impresora();
    if (chImpresion0->checkState() == Qt::Checked) Imprime_Certificado();
}

void FrmCertificado::Imprime_Certificado() {
    using namespace textos_fijos;
    auto F = [this](int i) { return txtFijo[i]->text(); };
    print::PrinterObject& p = print::Printer();
    Cabecera_Documento(F(0));
    p.SetCurrentX(1);
    p.Print(QStringLiteral(" "));
    Sangrado(Lugar_Fecha(F(1), F(2), F(3), txtVariable[0]->text()));
    Blancas();
    p.SetCurrentX(0);
    // X goes back to 0 and the 28 blanks push the number to the right, so the indent depends on
    // the width of a blank in the current font.
    p.Print(QString(28, QLatin1Char(' ')) + QStringLiteral("Nº Certificado: ") + QString::number(numero_));
    Blancas();
    Parrafo(txtFijoM[0]->toPlainText());
    Cuerpo_Documento(F(4), txtFijoM[1]->toPlainText(), txtVariableM0->toPlainText(),
                     {F(5) + QLatin1Char(' ') + txtVariableM1->text(), txtFijoM[2]->toPlainText()}, F(6));
}

bool FrmCertificado::KeyPress(int key, Qt::KeyboardModifiers) {
    return EscPress(key);
}

bool FrmCertificado::KeyUp(int key, Qt::KeyboardModifiers) {
    return EscCloses(key);
}
