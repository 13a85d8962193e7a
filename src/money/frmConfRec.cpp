/*
 * Edits the texts printed on receipts and hands them to callers that need them. On the window side
 * Load fills the boxes through Lee_Configuraciones, and command2 or the keys lead to
 * Acepta_Configuraciones, which checks, saves through Graba_Configuraciones and closes.
 * Carga_Configuraciones, Localidad_Defecto and Lineas_Expedidor read the same two files by
 * themselves and touch no control. What ties both sides together is one fixed order of nine
 * captions, shared by the tables, the boxes in txtR and the lines of ConfImpRecR.ini.
 */
#include "money/frmConfRec.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmConfRec, frmConfRec)

namespace confrec {

// Entry i here, in kNombres and in kEtiquetas belongs to txtR[i] and to line i + 1 of
// ConfImpRecR.ini. A new order would have to be made in each of them, and would still misread the
// files already saved.
const char* const kDefectos[] = {"Número",
                                 "Localidad de expedición",
                                 "Importe",
                                 "Fecha de expedición",
                                 "Fecha de vencimiento",
                                 "C O N C E P T O",
                                 "Cuenta",
                                 "Nombre, Domicilio y N.I.F. del Pagador",
                                 "Nombre, Domicilio y N.I.F. del Expedidor"};
const char* const kNombres[] = {"txtRNumero", "txtRLocalidad", "txtRImporte", "txtRFExp",     "txtRFVenc",
                                "txtRConc",   "txtRCta",       "txtRPagador", "txtRExpedidor"};
const char* const kEtiquetas[] = {"&Reseña número:", "Reseña &localidad:", "Reseña &importe:",
                                  "Res. &fecha expe.:", "Res. fecha &venc.:", "Res.&concepto:",
                                  "Res. c&uenta:", "&Pagador:", "&Expedidor:"};

QString Ruta(const char* nombre) { return Basico::Ruta_Fichero(QString::fromLatin1(nombre)); }

}  // namespace confrec

FrmConfRec::FrmConfRec() : ui::Form(QStringLiteral("frmConfRec"), true) {}

// Qt takes its default tab order from the order of creation, so Tab goes from the issuer to the
// place, through the nine captions and on to the buttons. Moving a block here moves its stop too.
void FrmConfRec::Build(QWidget* top) {
    SetCaption(QStringLiteral("Configuración de Recibos."));
    auto* resalte = Basico::Filtro_Resalte(top);
    Text1 = new QPlainTextEdit(top);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setTabChangesFocus(true);   // Tab goes on to the next box
    Text1->installEventFilter(resalte);
    ui::Place(Text1, 120, 420, 6600, 1300);
    auto* l1 = new QLabel(QStringLiteral("&Nombre y Domicilio del Expedidor:"), top);
    l1->setObjectName(QStringLiteral("Label1"));
    l1->setBuddy(Text1);
    ui::Place(l1, 120, 120, 6600, 300);
    Text2 = new QLineEdit(top);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->installEventFilter(resalte);
    ui::Place(Text2, 2700, 1850, 4020, 330);
    auto* l2 = new QLabel(QStringLiteral("&Localidad de Expedición:"), top);
    l2->setObjectName(QStringLiteral("Label2"));
    l2->setBuddy(Text2);
    ui::Place(l2, 120, 1880, 2550, 300);
    // Rows stand 400 apart from 2300: the last box, i = 8, lies at 5500 and ends at 5830, above
    // the buttons at 6000. The object names go on from Label2, so i = 0 gives Label3 and i = 8
    // gives Label11.
    for (int i = 0; i < 9; ++i) {
        txtR[i] = new QLineEdit(top);
        txtR[i]->setObjectName(QLatin1String(confrec::kNombres[i]));
        txtR[i]->installEventFilter(resalte);
        ui::Place(txtR[i], 2700, 2300 + i * 400, 4020, 330);
        auto* l = new QLabel(QString::fromUtf8(confrec::kEtiquetas[i]), top);
        l->setObjectName(QStringLiteral("Label%1").arg(i + 3));
        l->setBuddy(txtR[i]);
        ui::Place(l, 120, 2330 + i * 400, 2550, 300);
    }
    command2 = new QPushButton(QStringLiteral("Aceptar (F6)"), top);
    command2->setObjectName(QStringLiteral("command2"));
    command2->setToolTip(QStringLiteral("Grabar la configuración y salir"));
    ui::Place(command2, 3500, 6000, 1550, 420);
    Command3 = new QPushButton(QStringLiteral("Salir (Esc)"), top);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setToolTip(QStringLiteral("Salir sin grabar"));
    ui::Place(Command3, 5170, 6000, 1550, 420);
    QObject::connect(command2, &QPushButton::clicked, top, [this] { Acepta_Configuraciones(); });
    QObject::connect(Command3, &QPushButton::clicked, top, [this] { Close(); });
    SetSize(7000, 7000);
}

void FrmConfRec::Load() {
    Lee_Configuraciones();
    Basico::Centra_Formulario(*this);
}

bool FrmConfRec::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    // Enter is OK at its release (in the issuer box of several lines it starts
    // a new line instead: the window never sees it there).
    return key == Qt::Key_Escape || key == Qt::Key_F6 || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FrmConfRec::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Acepta_Configuraciones(); }, true);
}

void FrmConfRec::Lee_Configuraciones() {
    QStringList lineas;
    const QString rec = confrec::Ruta("ConfImpRec.ini");
    Text1->clear();
    if (files::Exists(rec) && files::ReadLines(rec, lineas) && !lineas.isEmpty()) {
        // The place as the receipts read it: a quoted value without its quotes.
        const QString primera = lineas.first();
        QString lugar = primera;
        // Only a value with a quote at both ends is unwrapped, and doubled quotes inside become
        // single: "Pola ""A""" shows as Pola "A". The length test keeps a lone quote, which both
        // starts and ends the text, as it stands. An unquoted line is shown untrimmed, commas
        // included.
        const QString t = primera.trimmed();
        if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')))
            lugar = t.mid(1, t.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        Text2->setText(lugar);
        QString texto;
        for (int i = 1; i < lineas.size(); ++i) {
            // An empty text is replaced and not extended, so blank lines before the first written
            // one are dropped, while later ones stay: A, blank, B keeps its gap.
            if (texto.isEmpty()) texto = lineas[i];
            else texto += QStringLiteral("\n") + lineas[i];
        }
        Text1->setPlainText(texto);
    }
    QStringList r;
    const QString rr = confrec::Ruta("ConfImpRecR.ini");
    if (!files::Exists(rr)) {
        for (int i = 0; i < 9; ++i) txtR[i]->setText(QString::fromUtf8(confrec::kDefectos[i]));
        return;
    }
    files::ReadLines(rr, r);
    // Holds the last line read, so a short file repeats it: with the three lines A, B, C the boxes
    // from the third on show C. Carga_Configuraciones follows the same rule, so the window shows
    // what a receipt would get.
    QString ultima;
    for (int i = 0; i < 9; ++i) {
        if (i < r.size()) ultima = r[i];
        txtR[i]->setText(ultima);
    }
}

bool FrmConfRec::Graba_Configuraciones() {
    // A place holding a comma or a quote goes quoted, so new receipts get it whole.
    files::ItemWriter w;
    w.Text(Text2->text());
    QStringList lineas = w.Lines();
    // Splitting an empty text still gives one empty piece, so an empty issuer box is saved as one
    // blank line after the place.
    lineas << Text1->toPlainText().split(QLatin1Char('\n'));
    QStringList captions;
    for (auto& t : txtR) captions << t->text();
    // The second file is written only if the first one was. When the second fails, the first
    // already holds the new texts.
    return files::WriteLines(confrec::Ruta("ConfImpRec.ini"), lineas) &&
           files::WriteLines(confrec::Ruta("ConfImpRecR.ini"), captions);
}

bool FrmConfRec::Acepta_Configuraciones() {
    Widget();
    if (Text2->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Es necesaria la localidad."), ui::vbExclamation, QStringLiteral("Atención"));
        Text2->setFocus();
        return false;
    }
    // On failure the window stays open with the texts as typed, so the user can try again.
    if (!Graba_Configuraciones()) {
        ui::MsgBox(QStringLiteral("No se ha podido grabar la configuración de los recibos. Compruebe que la carpeta "
                                  "de datos admite escritura."),
                   ui::vbExclamation, QStringLiteral("Atención"));
        return false;
    }
    Close();
    return true;
}

void FrmConfRec::Carga_Configuraciones() {
    // The targets stand in the line order of ConfImpRecR.ini; the loops below fill them by
    // position alone.
    QString* const destino[] = {&RNumero, &RLocalidad, &RImporte, &RFExp, &RFVenc,
                                &RConc,   &RCta,       &RPagador, &RExpedidor};
    const QString path = Basico::Ruta_Fichero(QStringLiteral("ConfImpRecR.ini"));
    QStringList lineas;
    // A file that is missing or cannot be read gives the defaults, the same texts as kDefectos; a
    // change in one table belongs in the other.
    if (!files::Exists(path) || !files::ReadLines(path, lineas)) {
        const char* const defecto[] = {"Número",
                                       "Localidad de expedición",
                                       "Importe",
                                       "Fecha de expedición",
                                       "Fecha de vencimiento",
                                       "C O N C E P T O",
                                       "Cuenta",
                                       "Nombre, Domicilio y N.I.F. del Pagador",
                                       "Nombre, Domicilio y N.I.F. del Expedidor"};
        for (int i = 0; i < 9; ++i) *destino[i] = QString::fromUtf8(defecto[i]);
        return;
    }
    QString ultima;
    for (int i = 0; i < 9; ++i) {
        if (i < lineas.size()) ultima = lineas[i];
        *destino[i] = ultima;
    }
}

QString FrmConfRec::Localidad_Defecto() {
    const QString path = Basico::Ruta_Fichero(QStringLiteral("ConfImpRec.ini"));
    QStringList lineas;
    if (!files::Exists(path) || !files::ReadLines(path, lineas) || lineas.isEmpty()) return QString();
    files::ItemReader r;
    // Reads back the item Graba_Configuraciones wrote with ItemWriter, so a place with a comma
    // comes out whole.
    r.OpenText(lineas.first());
    return r.NextText();
}

QStringList FrmConfRec::Lineas_Expedidor() {
    const QString path = Basico::Ruta_Fichero(QStringLiteral("ConfImpRec.ini"));
    QStringList lineas;
    if (!files::Exists(path) || !files::ReadLines(path, lineas) || lineas.isEmpty()) return {};
    lineas.removeFirst();
    return lineas;
}
