/*
 * Runs SQL statements that return no rows against databases, each database inside a transaction,
 * by two routes. The window takes a database name and a statement, asks for confirmation and hands
 * them to Ejecuta_Sentencia, which opens, runs, commits or rolls back, and reports. Auto_Actualiza
 * needs no typed input: it claims a script in the data folder, runs its pairs of lines with one
 * transaction per database, and leaves the outcome of each pair in Resultado_Auto. Both routes
 * execute through SqlEjecutaEn, which neither opens nor commits; that stays with the caller. Error
 * texts are copied out of the shared db::Err before it is cleared.
 */
#include "utilities/frmSQL.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QUuid>
#include <QVector>

GARVENDO_FORM_IMPL(FrmSQL, frmSQL)

namespace {

// A select that creates no table has nothing to run: the console shows no rows.
bool SqlEsConsulta(const QString& sentencia) {
    // Leading blanks and opening parentheses are skipped, so "((SELECT a FROM t)" still counts as
    // a select. With INTO as a whole word it does not: "SELECT * INTO copia FROM t" is run,
    // "SELECT * FROM t" is refused.
    static const QRegularExpression seleccion(QStringLiteral("^\\s*\\(*\\s*(SELECT|TRANSFORM)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression into(QStringLiteral("\\bINTO\\b"), QRegularExpression::CaseInsensitiveOption);
    return seleccion.match(sentencia).hasMatch() && !into.match(sentencia).hasMatch();
}

// Runs one statement on an open database; false with the reason in `error`.
bool SqlEjecutaEn(db::Database& base, const QString& sentencia, QString& error) {
    if (SqlEsConsulta(sentencia)) {
        error = QStringLiteral("No se puede ejecutar una consulta de selección.");
        return false;
    }
    // Cleared first so that a description read below belongs to this statement and not to an
    // earlier failure.
    db::Err::Clear();
    if (!base.Execute(sentencia)) {
        error = db::Err::Description();
        if (error.isEmpty()) error = QStringLiteral("La instrucción no se pudo ejecutar.");
        db::Err::Clear();
        return false;
    }
    return true;
}

// A script's database: a bare file name of the data folder, nothing that
// reaches another folder.
bool SqlNombreAdmitido(const QString& nombre) {
    // Names with blanks at either end are refused rather than trimmed, since the caller uses the
    // text as it stands both for the path and for the key of its open databases.
    if (nombre.trimmed().isEmpty() || nombre != nombre.trimmed()) return false;
    // Separators and the colon would allow a folder or a drive; the other characters are not valid
    // in a Windows file name.
    static const QRegularExpression prohibidos(QStringLiteral("[\\\\/:*?\"<>|]"));
    if (nombre.contains(prohibidos) || nombre.contains(QStringLiteral(".."))) return false;
    return !nombre.startsWith(u'.');
}

// One line of at most 90 characters for the report: runs of white space become one blank, 90
// characters stay whole, and 91 become the first 87 plus three dots.
QString SqlCorta(const QString& texto) {
    QString t = texto.simplified();
    return t.size() > 90 ? t.left(87) + QStringLiteral("...") : t;
}

}  // namespace

FrmSQL::FrmSQL() : ui::Form(QStringLiteral("frmSQL"), false) {}

void FrmSQL::Entrar() {
    if (IsLoaded()) Close();
    Widget();
    Basico::Centra_Formulario(*this);
    ShowModal();
}

void FrmSQL::Build(QWidget* top) {
    top->setAutoFillBackground(true);
    QPalette pal = top->palette();
    pal.setColor(QPalette::Window, ui::VbColor(0xFFC0C0));
    top->setPalette(pal);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(9);
    tahoma.setBold(true);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(9.75);

    txtNombre = new QLineEdit(top);
    txtNombre->setObjectName(QStringLiteral("txtNombre"));
    txtSQL = new QPlainTextEdit(top);
    txtSQL->setObjectName(QStringLiteral("txtSQL"));
    txtSQL->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the box instead of typing a tab character; the tab order set below depends on it
    // to get from the statement to the buttons.
    txtSQL->setTabChangesFocus(true);
    for (QWidget* caja : {static_cast<QWidget*>(txtNombre), static_cast<QWidget*>(txtSQL)}) {
        caja->setFont(verdana);
        QPalette p = caja->palette();
        p.setColor(QPalette::Text, ui::VbColor(0xFF0000));
        caja->setPalette(p);
    }
    ui::Place(txtNombre, 120, 360, 5775, 360);
    ui::Place(txtSQL, 120, 1080, 5775, 1200);
    auto* label1 = new QLabel(QStringLiteral("&Nombre de la base de datos:"), top);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setFont(tahoma);
    // The buddy makes the label's Alt+N put the focus in the name box, as a label takes no focus
    // itself.
    label1->setBuddy(txtNombre);
    ui::Place(label1, 120, 120, 3300, 255);   // the row is its own: room for the caption whole
    auto* label2 = new QLabel(QStringLiteral("&Secuencia SQL:"), top);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setFont(tahoma);
    label2->setBuddy(txtSQL);
    ui::Place(label2, 120, 840, 2535, 255);

    auto* ejecutar = new QPushButton(QStringLiteral("&Ejecutar"), top);
    ejecutar->setObjectName(QStringLiteral("Command1"));
    ui::Place(ejecutar, 2640, 2400, 1575, 495);
    auto* salir = new QPushButton(QStringLiteral("✖ Salir (Esc)"), top);
    salir->setObjectName(QStringLiteral("Command7"));
    ui::Place(salir, 4320, 2400, 1590, 510);
    // With the top widget as context, the connections end when it is destroyed, so no click
    // reaches controls that are gone.
    QObject::connect(ejecutar, &QPushButton::clicked, top, [this] { Ejecutar(); });
    QObject::connect(salir, &QPushButton::clicked, top, [this] { Close(); });
    QWidget::setTabOrder(txtNombre, txtSQL);
    QWidget::setTabOrder(txtSQL, ejecutar);
    QWidget::setTabOrder(ejecutar, salir);
    SetCaption(QStringLiteral("Programación SQL"));
    // Must hold the button placed furthest out, which ends at 4320 + 1590 = 5910 across and 2400 +
    // 510 = 2910 down.
    SetClientSize(6000, 3000);
}

void FrmSQL::Load() { txtNombre->setFocus(); }

void FrmSQL::Ejecutar() {
    Widget();
    const QString sentencia = txtSQL->toPlainText();
    // Not const: Ejecuta_Sentencia takes it by reference and may drop its leading backslash. The
    // text box keeps what was typed.
    QString nombre = txtNombre->text();
    const int respuesta = ui::AskBeforeDestroying(QStringLiteral("¿Está seguro de ejecutar \r\n") + sentencia +
                                         QStringLiteral(" en ") + nombre,
                                     ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atención"));
    if (respuesta != ui::vbYes) return;
    Ejecuta_Sentencia(sentencia, nombre);
    QCoreApplication::processEvents();
}

bool FrmSQL::Ejecuta_Sentencia(const QString& sentencia, QString& nombre) {
    // One leading backslash is dropped when the name has no drive, so "\datos" becomes "datos"
    // before the path is made. The change reaches the caller and shows in the messages.
    if (nombre.startsWith(u'\\') && !nombre.contains(QStringLiteral(":\\"))) nombre.remove(0, 1);
    const QString ruta = Basico::Ruta_Fichero(nombre);
    QString error;
    db::Err::Clear();
    db::Database base = db::Database::Open(ruta);
    // Each branch of the chain runs only if the steps before it succeeded, so Rollback is called
    // only once a transaction has begun, and the error is copied before Rollback can disturb it.
    bool ok = base.IsOpen();
    if (!ok) {
        error = db::Err::Description();
    } else if (!base.BeginTrans()) {
        error = db::Err::Description();
        ok = false;
    } else if (!SqlEjecutaEn(base, sentencia, error)) {
        base.Rollback();
        ok = false;
    } else if (!base.CommitTrans()) {
        error = db::Err::Description();
        base.Rollback();
        ok = false;
    }
    // Closed on every path and before any message box, so the database is not held open while the
    // user reads.
    base.Close();
    db::Err::Clear();
    if (!ok) {
        if (error.isEmpty()) error = QStringLiteral("No se puede abrir la base de datos '%1'.").arg(nombre);
        ui::MsgBox(error, ui::vbExclamation, QStringLiteral("Atención"));
        return false;
    }
    ui::MsgBox(sentencia + QStringLiteral(" en ") + nombre + QStringLiteral(" fue ejecutado con éxito."),
               ui::vbInformation, QStringLiteral("Atención"));
    return true;
}

void FrmSQL::Auto_Actualiza() {
    // Emptied before the early returns, so a run that finds no script leaves no results of a
    // previous one.
    Resultado_Auto.clear();
    const QString fichero = Basico::Ruta_Fichero(QStringLiteral("Auto.sql"));
    if (!files::Exists(fichero)) return;
    const QString original = files::FindExisting(fichero);
    // The claim: only the workstation whose rename succeeds runs the script.
    const QString propio = original + QStringLiteral(".") +
                           QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".run");
    if (!QFile::rename(original, propio)) {
        // If the file is still there, the rename itself failed and the user is told. If it is
        // gone, another workstation has claimed it, and this one leaves silently.
        if (QFile::exists(original))
            ui::MsgBox(QStringLiteral("No se ha podido tomar el fichero Auto.sql de la carpeta de datos; no se ha "
                                      "ejecutado ninguna de sus sentencias."),
                       ui::vbExclamation, QStringLiteral("Atención"));
        return;
    }
    QString texto;
    if (!files::ReadText(propio, texto)) {
        ui::MsgBox(QStringLiteral("No se ha podido leer el fichero Auto.sql; no se ha ejecutado ninguna de sus "
                                  "sentencias."),
                   ui::vbExclamation, QStringLiteral("Atención"));
        // Left under its name, to be mended and run at a later start.
        if (!QFile::exists(original)) QFile::rename(propio, original);
        return;
    }
    // With a single kind of line end the split below leaves no carriage return at the end of a
    // database name or statement.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lineas = texto.split(u'\n');
    if (texto.endsWith(u'\n')) lineas.removeLast();   // the line end of the last line
    // Splitting an empty text gives one empty line, which would be reported as a rejected pair;
    // without it there are no pairs and no message.
    if (texto.isEmpty()) lineas.clear();

    struct Par {
        QString base, sentencia;
        QString estado;   // "ejecutada", "error: ...", "rechazada: ...", "deshecha", "no ejecutada"
        bool hecha = false;
    };
    QVector<Par> pares;
    // Odd lines name the database and even lines hold its statement, so a blank line counts and
    // shifts the pairing. Three lines give two pairs, the second rejected for lack of a statement.
    for (int i = 0; i < lineas.size(); i += 2) {
        Par p;
        p.base = lineas[i];
        if (i + 1 < lineas.size()) p.sentencia = lineas[i + 1];
        else p.estado = QStringLiteral("rechazada: falta la línea de la sentencia");
        pares.append(p);
    }

    struct Abierta {
        db::Database base;
        bool fallida = false;
    };
    QHash<QString, Abierta> bases;   // by file name, case-insensitive
    for (Par& p : pares) {
        // A state already set means the pair was rejected while reading.
        if (!p.estado.isEmpty()) continue;
        if (!SqlNombreAdmitido(p.base)) {
            p.estado = QStringLiteral("rechazada: la base de datos ha de ser el nombre de un fichero de la carpeta "
                                      "de datos");
            continue;
        }
        // Names differing only in case share one connection and one transaction.
        const QString clave = p.base.toLower();
        if (!bases.contains(clave)) {
            Abierta a;
            db::Err::Clear();
            a.base = db::Database::Open(Basico::Ruta_Fichero(p.base));
            if (!a.base.IsOpen() || !a.base.BeginTrans()) {
                a.fallida = true;
                p.estado = QStringLiteral("error: ") + db::Err::Description();
                a.base.Close();
                db::Err::Clear();
                // The failure is kept too, so later statements for this database are marked as not
                // executed instead of trying to open it again.
                bases.insert(clave, a);
                continue;
            }
            bases.insert(clave, a);
        }
        // A reference, because a failure marked here has to be seen by later pairs and by the
        // commit loop.
        Abierta& a = bases[clave];
        if (a.fallida) {
            p.estado = QStringLiteral("no ejecutada: falló una sentencia anterior de la misma base de datos");
            continue;
        }
        QString error;
        if (SqlEjecutaEn(a.base, p.sentencia, error)) {
            p.hecha = true;
            p.estado = QStringLiteral("ejecutada");
        } else {
            p.estado = QStringLiteral("error: ") + error;
            // Of three statements for one database where the second fails, the first ends as
            // "deshecha", the second keeps its error and the third is "no ejecutada". Other
            // databases carry on.
            a.fallida = true;
            a.base.Rollback();
            a.base.Close();
            // What this database had run before goes back with it.
            for (Par& q : pares)
                if (q.hecha && q.base.toLower() == clave) {
                    q.hecha = false;
                    q.estado = QStringLiteral("deshecha: falló otra sentencia de la misma base de datos");
                }
        }
        // No yielding here: another window must not wait on the databases
        // this script holds in its transactions.
    }
    // Each database commits on its own, after all pairs have been tried; one that fails here does
    // not undo those already committed. The failed ones were closed earlier and are skipped.
    for (auto it = bases.begin(); it != bases.end(); ++it) {
        Abierta& a = it.value();
        if (a.fallida) continue;
        if (!a.base.CommitTrans()) {
            const QString error = db::Err::Description();
            a.base.Rollback();
            for (Par& q : pares)
                if (q.hecha && q.base.toLower() == it.key()) {
                    q.hecha = false;
                    q.estado = QStringLiteral("deshecha: no se pudo confirmar (") + error + QStringLiteral(")");
                }
        }
        a.base.Close();
    }
    db::Err::Clear();
    // Removed whatever the results, so a script with failed statements is not run again at the
    // next start.
    QFile::remove(propio);

    if (pares.isEmpty()) return;
    bool todas = true;
    for (int i = 0; i < pares.size(); ++i) {
        const Par& p = pares[i];
        todas = todas && p.hecha;
        // The three texts go in one arg call, which replaces them in a single pass: a "%1" inside
        // a statement is left as it is.
        Resultado_Auto << QStringLiteral("%1. %2: %3 — %4").arg(i + 1).arg(p.base, SqlCorta(p.sentencia), p.estado);
    }
    ui::MsgBox(QStringLiteral("Sentencias del fichero Auto.sql:\r\n\r\n") + Resultado_Auto.join(QStringLiteral("\r\n")),
               todas ? ui::vbInformation : ui::vbExclamation, QStringLiteral("Atención"));
}

bool FrmSQL::KeyPress(int key, Qt::KeyboardModifiers) {
    // The press only arms the key and takes F6 and Esc for the form; the action waits for the
    // release in KeyUp.
    ArmKey(key);
    return key == Qt::Key_F6 || key == Qt::Key_Escape;
}

bool FrmSQL::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Ejecutar(); }, false);
}
