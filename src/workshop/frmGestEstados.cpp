/*
 * Edits the repair-order states on a working list and answers lookups about a single state
 * straight from the table. Entrar reads the table Estado into Estados and fills the list box,
 * where row n stands for Estados[n]. Elige_Estado deletes an entry or loads it into the controls,
 * and Introduce_Estado checks the controls and writes them back into the list. Indice_Actual links
 * the two sides: it is the 1-based entry being edited, or -1 for a new one. Nothing reaches the
 * database until Graba_Estados rewrites the table in one transaction, which it refuses when the
 * first read failed.
 */
#include "workshop/frmGestEstados.h"
#include "platform/ui/Clickable.h"
#include "utilities/frmConfiguraMail.h"

#include "common/Basico.h"
#include "data/Esquema_Estados.h"
#include "common/Basico_Controles.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

GARVENDO_FORM_IMPL(FrmGestEstados, frmGestEstados)

namespace {
// Marks the key presses that move through a list, for the change they make.
class TeclasLista : public QObject {
public:
    // The filter is a child of the window and goes with it, while marca points at a flag owned by
    // the form. The filter sees a key press before the list handles it, so the flag is already up
    // when the list reports its new row.
    TeclasLista(QObject* parent, bool* marca) : QObject(parent), marca_(marca) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            // Each key press sets the flag anew: Down raises it, a letter lowers it.
            const int k = static_cast<QKeyEvent*>(e)->key();
            *marca_ = k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown ||
                      k == Qt::Key_Home || k == Qt::Key_End;
        } else if (e->type() == QEvent::KeyRelease || e->type() == QEvent::FocusOut) {
            *marca_ = false;
        }
        // Events are only watched here; the list must still receive them to move its row.
        return false;
    }
private:
    bool* marca_;
};
}  // namespace

FrmGestEstados::FrmGestEstados() : ui::Form(QStringLiteral("frmGestEstados"), true) {}

// ------------------------------------------------------------------ window

void FrmGestEstados::Build(QWidget* top) {
    SetCaption(QStringLiteral("Gestión de Estados"));
    auto* resalte = Basico::Filtro_Resalte(top);
    auto* main = new QHBoxLayout(top);
    auto* izquierda = new QVBoxLayout;
    auto* fila = new QHBoxLayout;
    auto* Label1 = new QLabel(QStringLiteral("&Estado:"), top);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtEstado = new QLineEdit(top);
    txtEstado->setObjectName(QStringLiteral("txtEstado"));
    txtEstado->setMaxLength(50);   // the width of Estado.nombre
    txtEstado->installEventFilter(resalte);
    // The buddy makes the & in the label work: Alt+E puts the focus in the name box.
    Label1->setBuddy(txtEstado);
    auto* Picture3 = new QPushButton(QStringLiteral("+"), top);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setToolTip(QStringLiteral("Introducir la línea"));
    fila->addWidget(Label1);
    fila->addWidget(txtEstado, 1);
    fila->addWidget(Picture3);
    izquierda->addLayout(fila);
    lstEstados = new QListWidget(top);
    lstEstados->setObjectName(QStringLiteral("lstEstados"));
    izquierda->addWidget(lstEstados, 1);
    auto* Label5 = new QLabel(QStringLiteral("Ejemplo de plantilla:"), top);
    Label5->setObjectName(QStringLiteral("Label5"));
    auto* Label4 = new QLabel(top);
    // No member keeps this label, so Load finds it again by this object name; changing one means
    // changing the other.
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(true);
    Label4->setAutoFillBackground(true);
    QPalette amarillo = Label4->palette();
    amarillo.setColor(QPalette::Window, ui::VbColor(0xC0FFFF));   // a note's yellow, not the focus colour
    Label4->setPalette(amarillo);
    Label6 = new QLabel(top);
    Label6->setObjectName(QStringLiteral("Label6"));
    QPalette azul = Label6->palette();
    azul.setColor(QPalette::WindowText, Qt::blue);
    Label6->setPalette(azul);
    Label6->setCursor(Qt::PointingHandCursor);
    // The hint opens the e-mail settings; this window stays open.
    ui::OnClick(Label6, [] { frmConfiguraMail().Entrar(); });
    izquierda->addWidget(Label5);
    izquierda->addWidget(Label4);
    izquierda->addWidget(Label6);
    main->addLayout(izquierda, 1);

    auto* derecha = new QVBoxLayout;
    // The three helpers below add each control to the right column as they create it, so the order
    // of the calls is the order on screen.
    auto caja = [&](const char* nombre, const QString& texto) {
        auto* c = new QCheckBox(texto, top);
        c->setObjectName(QLatin1String(nombre));
        derecha->addWidget(c);
        return c;
    };
    auto etiqueta = [&](const char* nombre, const QString& texto) {
        auto* l = new QLabel(texto, top);
        l->setObjectName(QLatin1String(nombre));
        derecha->addWidget(l);
        return l;
    };
    auto memo = [&](const char* nombre) {
        auto* m = new QPlainTextEdit(top);
        m->setObjectName(QLatin1String(nombre));
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m->installEventFilter(resalte);
        derecha->addWidget(m, 1);
        return m;
    };
    chEmail = caja("chEmail", QStringLiteral("Mandar e-mail al cliente cuando una reparación sea asignada a este estado"));
    chConfirmaEMail = caja("chConfirmaEMail", QStringLiteral("&Confirmar envío de e-mail"));
    chConfirmaEMail->setContentsMargins(ui::twips(300), 0, 0, 0);
    Label2 = etiqueta("Label2", QStringLiteral("Plantilla de e-mail:"));
    Label8 = etiqueta("Label8", QStringLiteral("Asunto:"));
    txtAsunto = new QLineEdit(top);
    txtAsunto->setObjectName(QStringLiteral("txtAsunto"));
    txtAsunto->setMaxLength(255);
    txtAsunto->installEventFilter(resalte);
    derecha->addWidget(txtAsunto);
    Label9 = etiqueta("Label9", QStringLiteral("Contenido:"));
    txtEMail = memo("txtEMail");
    chSMS = caja("chSMS", QStringLiteral("Mandar SMS al cliente cuando una reparación sea asignada a este estado"));
    chConfirmaSMS = caja("chConfirmaSMS", QStringLiteral("&Confirmar envío de SMS"));
    Label3 = etiqueta("Label3", QStringLiteral("Plantilla de SMS(*):"));
    txtSMS = memo("txtSMS");
    etiqueta("Label7", QStringLiteral("(*) Envío de SMS únicamente disponible bajo contratación."));
    auto* botones = new QHBoxLayout;
    auto* cmdIntroducir = new QPushButton(QStringLiteral("Guardar estado"), top);
    cmdIntroducir->setObjectName(QStringLiteral("cmdIntroducir"));
    botones->addWidget(cmdIntroducir);
    botones->addStretch();
    auto* cmdOk = new QPushButton(QStringLiteral("Aceptar"), top);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setToolTip(QStringLiteral("Grabar los estados y salir (F6)"));
    auto* Command7 = new QPushButton(QStringLiteral("Salir"), top);
    Command7->setObjectName(QStringLiteral("Command7"));
    Command7->setToolTip(QStringLiteral("Salir sin grabar (Esc)"));
    botones->addWidget(cmdOk);
    botones->addWidget(Command7);
    derecha->addLayout(botones);
    main->addLayout(derecha, 1);

    // Ticking a box by hand and setChecked in Muestra_Estado both arrive here, so the dependent
    // controls follow the box in either case. The signal comes only when the tick really changes.
    QObject::connect(chEmail, &QCheckBox::toggled, top, [this](bool on) { Muestra_EMail(on); });
    QObject::connect(chSMS, &QCheckBox::toggled, top, [this](bool on) { Muestra_SMS(on); });
    QObject::connect(Picture3, &QPushButton::clicked, top, [this] { Introduce_Estado(); });
    QObject::connect(cmdIntroducir, &QPushButton::clicked, top, [this] { Introduce_Estado(); });
    QObject::connect(txtEstado, &QLineEdit::returnPressed, top, [this] { Introduce_Estado(); });
    // itemClicked also fires for the row that is already current, which currentRowChanged does
    // not, so a state can be clicked again to reopen it.
    QObject::connect(lstEstados, &QListWidget::itemClicked, top, [this](QListWidgetItem* item) {
        if (item) Elige_Estado(lstEstados->row(item));
    });
    // A state moved to with the arrow keys is chosen as a click chooses it;
    // the list's other changes (the focus coming in, the window's own) pass.
    lstEstados->installEventFilter(new TeclasLista(top, &teclaLista_));
    QObject::connect(lstEstados, &QListWidget::currentRowChanged, top, [this](int fila) {
        if (fila < 0 || !teclaLista_) return;
        // The flag is lowered before the call because Elige_Estado opens a question and may
        // rebuild the list; one key press must ask only once.
        teclaLista_ = false;
        Elige_Estado(fila);
    });
    QObject::connect(cmdOk, &QPushButton::clicked, top, [this] { Graba_Estados(); });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
    // Both boxes start unticked and no toggled signal has come yet, so their groups are hidden by
    // hand. This has to follow the creation of the controls of both groups, since the two
    // functions use them directly.
    Muestra_EMail(false);
    Muestra_SMS(false);
    SetSize(11040, 7080);
}

// Fills in the sample note, the e-mail hint and the default template. The words in square brackets
// are plain text here; nothing in this window replaces them.
void FrmGestEstados::Load() {
    const QString crlf = QStringLiteral("\r\n");
    Ctl<QLabel>(QStringLiteral("Label4"))->setText(
        QStringLiteral("Estimado cliente: ") + crlf + crlf +
        QStringLiteral("Ya se terminó la reparación de su vehículo [MARCA] [MODELO] con matrícula: [MATRICULA].") + crlf +
        crlf + QStringLiteral("Puede pasar ya a recogerlo por nuestro taller.") + crlf + crlf +
        QStringLiteral("Reciba un cordial saludo."));
    // The e-mail account is set up in its own window; until it is, say so.
    const bool sinCorreo = !files::Exists(Basico::Ruta_Fichero(QStringLiteral("ConfMail.ini")));
    Label6->setText(QStringLiteral("Aún no se configuró el e-mail.") + crlf + QStringLiteral("Pulse aquí para configurarlo ahora."));
    Label6->setVisible(sinCorreo);
    // Muestra_EMail and Muestra_SMS put this text into a template box that is empty when its check
    // box is ticked.
    Plantilla_Defecto = QStringLiteral("Estimado cliente, ") + crlf +
                        QStringLiteral(" su vehículo [MARCA] [MODELO] con matrícula [MATRICULA] ...");
}

void FrmGestEstados::Entrar() {
    Basico::Centra_Formulario(*this);
    // After a failed read the window still opens, with an empty list. lecturaOk_ remembers the
    // failure so that Graba_Estados does not take that empty list for the real contents.
    lecturaOk_ = Lee_Estados();
    if (!lecturaOk_) ui::MsgBox(QStringLiteral("No se han podido leer los estados de reparación."), ui::vbExclamation);
    Rellena_Lista_Estados();
    Show();
    if (txtEstado) txtEstado->setFocus();
}

// Returns true for a table without rows and false only when the database or the query fails, so
// the caller can tell "no states" from "not read". On failure the list is left empty, and in both
// cases no entry is being edited afterwards.
bool FrmGestEstados::Lee_Estados() {
    Estados.clear();
    bool ok = false;
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (base.IsOpen()) {
        // Cleared first, so that the Failed test below speaks of this query and not of an earlier
        // error.
        db::Err::Clear();
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT * FROM Estado ORDER BY Nombre"));
        ok = rs.IsOpen() && !db::Err::Failed();
        for (; ok && !rs.Eof(); rs.MoveNext()) {
            Estado_Reparacion e;
            e.Nombre = rs.FieldText(QStringLiteral("nombre"));
            e.Manda_EMail = int(rs.FieldLong(QStringLiteral("Manda_EMail")));
            e.Confirma_EMail = int(rs.FieldLong(QStringLiteral("Confirma_EMail")));
            e.Asunto_EMail = rs.FieldText(QStringLiteral("Asunto_EMail"));
            e.Plantilla_EMail = rs.FieldText(QStringLiteral("Plantilla_EMail"));
            e.Manda_SMS = int(rs.FieldLong(QStringLiteral("Manda_SMS")));
            e.Confirma_SMS = int(rs.FieldLong(QStringLiteral("Confirma_SMS")));
            e.Plantilla_SMS = rs.FieldText(QStringLiteral("Plantilla_SMS"));
            Estados.append(e);
        }
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
    if (!ok) Estados.clear();
    Indice_Actual = -1;
    return ok;
}

void FrmGestEstados::Rellena_Lista_Estados() {
    // Signals are held back while the rows go and come, so that refilling the list is not taken
    // for the user moving through it.
    const QSignalBlocker quieto(lstEstados);
    lstEstados->clear();
    for (const Estado_Reparacion& e : Estados) lstEstados->addItem(e.Nombre);
}

void FrmGestEstados::Muestra_EMail(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(chConfirmaEMail), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(Label8), static_cast<QWidget*>(txtAsunto), static_cast<QWidget*>(Label9),
                       static_cast<QWidget*>(txtEMail)})
        w->setVisible(on);
    // A default is offered only for an empty box, so switching the option off and on again keeps a
    // text already written.
    if (on && txtEMail->toPlainText().isEmpty()) txtEMail->setPlainText(Plantilla_Defecto);
}

void FrmGestEstados::Muestra_SMS(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(chConfirmaSMS), static_cast<QWidget*>(Label3), static_cast<QWidget*>(txtSMS)})
        w->setVisible(on);
    if (on && txtSMS->toPlainText().isEmpty()) txtSMS->setPlainText(Plantilla_Defecto);
}

// Loads the current entry into the controls, or empties them for a new one when Indice_Actual is
// out of range. The range is 1 to Estados.size(), so both -1 and 0 mean a new entry.
void FrmGestEstados::Muestra_Estado() {
    if (Indice_Actual < 1 || Indice_Actual > Estados.size()) {
        txtEstado->clear();
        txtEstado->setFocus();
        // Unticking comes before the boxes are emptied and hides the group through the toggled
        // signal. The empty box then receives the default template the next time the option is
        // ticked.
        chEmail->setChecked(false);
        chConfirmaEMail->setChecked(false);
        txtAsunto->clear();
        txtEMail->clear();
        chSMS->setChecked(false);
        chConfirmaSMS->setChecked(false);
        txtSMS->clear();
        return;
    }
    const Estado_Reparacion& e = Estados.at(Indice_Actual - 1);
    txtEstado->setText(e.Nombre);
    txtEstado->setFocus();
    // Ticking the box may put the default template into an empty txtEMail. The stored text is
    // therefore set afterwards and replaces it, even when the stored text is empty. The SMS part
    // below keeps the same order.
    chEmail->setChecked(e.Manda_EMail == 1);
    Muestra_EMail(e.Manda_EMail == 1);
    chConfirmaEMail->setChecked(e.Confirma_EMail == 1);
    txtAsunto->setText(e.Asunto_EMail);
    txtEMail->setPlainText(e.Plantilla_EMail);
    chSMS->setChecked(e.Manda_SMS == 1);
    Muestra_SMS(e.Manda_SMS == 1);
    chConfirmaSMS->setChecked(e.Confirma_SMS == 1);
    txtSMS->setPlainText(e.Plantilla_SMS);
}

// Yes to the question removes the entry from the working list only; the table keeps it until
// Graba_Estados runs, so leaving with Esc brings it back at the next opening.
void FrmGestEstados::Elige_Estado(int fila) {
    if (fila < 0 || fila >= Estados.size()) return;
    if (ui::AskBeforeDestroying(QStringLiteral("Desea eliminar el estado seleccionado"), ui::vbYesNo, QStringLiteral("Garvendo")) ==
        ui::vbYes) {
        Estados.removeAt(fila);
        Rellena_Lista_Estados();
        // The entries after the removed one have moved up by one, so an old index would point at
        // another state. The editor goes back to a new entry.
        Indice_Actual = -1;
        Muestra_Estado();
        return;
    }
    // The list shows the entries read; one it does not show is not chosen.
    if (!lstEstados->item(fila)) return;
    txtEstado->setText(lstEstados->item(fila)->text());
    // Rows count from 0 and Indice_Actual from 1: row 2 gives 3, which Muestra_Estado reads as
    // Estados.at(2).
    Indice_Actual = fila + 1;
    Muestra_Estado();
}

// Accepts a name that is not empty and that no other entry has; the comparison is exact, upper and
// lower case included. On refusal it shows the reason and puts the focus back in the name box.
bool FrmGestEstados::Valida_Estado() {
    const QString nombre = txtEstado->text();
    QString error;
    if (nombre.isEmpty()) {
        error = QStringLiteral("Es necesario introducir el nombre de estado.");
    } else {
        // The entry being edited may keep its own name: with Indice_Actual 2 the pass with i = 1
        // is skipped. For a new entry the index is -1, which no i + 1 equals, so the whole list is
        // compared.
        for (int i = 0; i < Estados.size(); ++i)
            if (i + 1 != Indice_Actual && Estados.at(i).Nombre == nombre) error = QStringLiteral("Ya existe dicho estado.");
    }
    if (error.isEmpty()) return true;
    ui::MsgBox(error, ui::vbExclamation, QStringLiteral("Atención"));
    txtEstado->setFocus();
    return false;
}

namespace {

// The templates are stored with CR LF line ends, whatever the box gives
// (a text read back with either end shows the same lines).
QString EstadosLineasCrLf(QString texto) {
    // Pairs are reduced to LF first; otherwise the next step would turn their CR into a second
    // line break. "a\r\nb\rc" becomes "a\nb\rc", then "a\nb\nc", and finally "a\r\nb\r\nc".
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    texto.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return texto;
}

}  // namespace

// Writes the controls into the current entry, then empties the editor for the next one. The texts
// are stored even when their option is unticked, so they are there when it is switched on again.
void FrmGestEstados::Guarda_Estado() {
    if (Indice_Actual < 1 || Indice_Actual > Estados.size()) {
        // A new entry gets its place in Estados and its row in the list box together, which keeps
        // the two aligned. With three entries stored, Indice_Actual becomes 4 and the name goes to
        // row 3. It stays last until the table is read again, sorted by name.
        Estados.append(Estado_Reparacion{});
        Indice_Actual = int(Estados.size());
        lstEstados->addItem(QString());
    }
    Estado_Reparacion& e = Estados[Indice_Actual - 1];
    e.Nombre = txtEstado->text();
    e.Manda_EMail = chEmail->isChecked() ? 1 : 0;
    e.Confirma_EMail = chConfirmaEMail->isChecked() ? 1 : 0;
    e.Asunto_EMail = txtAsunto->text();
    e.Plantilla_EMail = EstadosLineasCrLf(txtEMail->toPlainText());
    e.Manda_SMS = chSMS->isChecked() ? 1 : 0;
    e.Confirma_SMS = chConfirmaSMS->isChecked() ? 1 : 0;
    e.Plantilla_SMS = EstadosLineasCrLf(txtSMS->toPlainText());
    lstEstados->item(Indice_Actual - 1)->setText(e.Nombre);
    Indice_Actual = -1;
    lstEstados->clearSelection();
    // This reports row -1, which the currentRowChanged handler ignores.
    lstEstados->setCurrentRow(-1);
    Muestra_Estado();
}

void FrmGestEstados::Introduce_Estado() {
    if (Valida_Estado()) Guarda_Estado();
}

void FrmGestEstados::Graba_Estados() {
    if (!IsLoaded()) return;
    if (!lecturaOk_) {
        // A list that failed to load must not empty the table.
        ui::MsgBox(QStringLiteral("Los estados no se pudieron leer al abrir la ventana: no se graba."), ui::vbExclamation);
        return;
    }
    // Text in the name box counts as an entry not yet put into the list, because Guarda_Estado
    // empties that box. Answering No saves the list without it.
    if (!txtEstado->text().isEmpty()) {
        if (ui::MsgBox(QStringLiteral("No se introdujo el estado, ¿desea introducirlo antes de grabar?"),
                       ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atención")) == ui::vbYes)
            Guarda_Estado();
        QApplication::processEvents();
    }
    db::Err::Clear();
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    // From here each step runs only if the one before succeeded, and the first INSERT that fails
    // ends the loop.
    bool ok = base.IsOpen() && base.BeginTrans();
    // The table is replaced as a whole, which carries deleted and renamed states over without
    // comparing rows. It must stay inside the transaction, or a failed INSERT would leave the
    // table without its old rows.
    ok = ok && base.Execute(QStringLiteral("DELETE FROM Estado"));
    for (int i = 0; ok && i < Estados.size(); ++i) {
        const Estado_Reparacion& e = Estados.at(i);
        ok = base.Execute(QStringLiteral("INSERT INTO Estado (nombre, Manda_EMail, Confirma_EMail, Asunto_EMail, "
                                         "Plantilla_EMail, Manda_SMS, Confirma_SMS, Plantilla_SMS) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                          {e.Nombre, e.Manda_EMail, e.Confirma_EMail, e.Asunto_EMail, e.Plantilla_EMail, e.Manda_SMS,
                           e.Confirma_SMS, e.Plantilla_SMS});
    }
    if (ok) ok = base.CommitTrans();
    // When the database did not open or the transaction did not start there is nothing to undo,
    // hence the two tests.
    if (!ok && base.IsOpen() && base.InTransaction()) base.Rollback();
    // Taken before Err::Clear below wipes the description that the message needs.
    const QString motivo = db::Err::Description();
    base.Close();
    db::Err::Clear();
    if (!ok) {
        ui::MsgBox(QStringLiteral("No se han podido grabar los estados: ") + motivo, ui::vbExclamation);
        // The window stays open with the working list intact, so the user can try to save again.
        return;
    }
    Close();
}

bool FrmGestEstados::KeyPress(int key, Qt::KeyboardModifiers) {
    // Esc and F6 are only claimed on the press; their action waits for the release in KeyUp.
    ArmKey(key);
    return key == Qt::Key_Escape || key == Qt::Key_F6;
}

bool FrmGestEstados::KeyUp(int key, Qt::KeyboardModifiers) {
    // Graba_Estados is handed over as the action that accepts the window.
    return AcceptCancelOnRelease(key, [this] { Graba_Estados(); }, false);
}

// ------------------------------------------------------------------ schema and lookups

void FrmGestEstados::Amplia_Estados() { esquema::Amplia_Estados(); }

// Reads one column of the state with that exact name, opening and closing the database for each
// call. The result is an invalid QVariant when the database does not open or no row matches, and
// the error state is cleared, so callers only see that there is no value.
QVariant FrmGestEstados::Lee_Estado(const QString& columna, const QString& Estado) {
    QVariant v;
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (ventas.IsOpen()) {
        // A column name cannot be a bound parameter, so it is joined into the text; the callers in
        // this class pass fixed names. The state name is bound, so quotes in it do no harm to the
        // query.
        db::Recordset rs = ventas.OpenRecordset(
            QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM Estado WHERE Nombre = ?"), {Estado});
        if (rs.IsOpen() && !rs.Eof()) v = rs.Field(0);
        rs.Close();
        ventas.Close();
    }
    db::Err::Clear();
    return v;
}

bool FrmGestEstados::Envia_EMail(const QString& Estado) {
    const QVariant v = Lee_Estado(QStringLiteral("Manda_EMail"), Estado);
    // Only a stored 1 means yes; 0, NULL and an unknown state give false, the same test
    // Muestra_Estado makes.
    return !v.isNull() && v.isValid() && v.toDouble() == 1;
}

bool FrmGestEstados::Confirma_EMail(const QString& Estado) {
    const QVariant v = Lee_Estado(QStringLiteral("Confirma_EMail"), Estado);
    return !v.isNull() && v.isValid() && v.toDouble() == 1;
}

QString FrmGestEstados::Asunto_EMail(const QString& Estado) {
    const QVariant v = Lee_Estado(QStringLiteral("Asunto_EMail"), Estado);
    // isNull is also true for the invalid value of a state not found, so that case gives an empty
    // text too.
    return v.isNull() ? QString() : v.toString();
}

QString FrmGestEstados::Texto_EMail(const QString& Estado) {
    const QVariant v = Lee_Estado(QStringLiteral("Plantilla_EMail"), Estado);
    return v.isNull() ? QString() : v.toString();
}
