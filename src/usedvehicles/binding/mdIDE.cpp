/*
 * Moves one table row between the database and a window's controls, driven by a single list of
 * bindings shared by every window. Loading formats each column for its control; saving reads the
 * controls back, checks them again and builds one INSERT or UPDATE. The row's table comes from the
 * window's first binding, so all bindings of a window have to name the same table. The interactive
 * check and the save share the same rule test, but the save asks about uniqueness on the caller's
 * database, inside its transaction.
 */
#include "usedvehicles/binding/mdIDE.h"

#include "common/Basico.h"
#include "common/MonedaActiva.h"
#include "data/Numeracion.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>

namespace mdIDE {

namespace {

// The list is built on first use, so a binding can be registered at any moment, even while other
// static objects are being set up.
QVector<Enlace_Control>& Lista() {
    static QVector<Enlace_Control> enlaces;
    return enlaces;
}

// A widget that is neither a line edit nor a combo box reads as empty, so a required rule on it
// fails.
QString TextoDe(QWidget* w) {
    if (auto* box = qobject_cast<QLineEdit*>(w)) return box->text();
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
    return QString();
}

void PonTexto(QWidget* w, const QString& texto) {
    // A text written by the program reads from its start, however long.
    if (auto* box = qobject_cast<QLineEdit*>(w)) {
        box->setText(texto);
        box->setCursorPosition(0);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->isEditable()) {
            combo->setEditText(texto);
            if (combo->lineEdit()) combo->lineEdit()->setCursorPosition(0);
        } else {
            const int i = combo->findText(texto);
            // findText gives -1 for a text that is not in the list. For an empty text that -1 is
            // applied and clears the selection; for any other unknown text the selection stays as
            // it was.
            if (i >= 0 || texto.isEmpty()) combo->setCurrentIndex(i);
        }
    }
}

QString Mostrado(const Enlace_Control& e, const QVariant& valor) {
    if (valor.isNull()) return QString();
    switch (e.Tipo_Dato) {
    case Texto:
    case Contador: {
        bool esNumero = false;
        const double d = valor.toDouble(&esNumero);
        // A number held in a text or counter column goes through the program's number format; a
        // value that is already a string is shown untouched, so leading zeros survive.
        if (valor.typeId() != QMetaType::QString && esNumero) return Basico::Numero_SQL(d);
        return valor.toString();
    }
    case Numero:
    // The detour through float limits the value to single precision, about seven significant
    // digits: 16777217 is already 16777216 when it gets formatted.
    case Decimal: return Basico::Numero_SQL(static_cast<double>(static_cast<float>(valor.toDouble())));
    case FechaTexto: return Basico::Formatea_Fecha(valor.toString());
    // Amounts are for display only: Graba_Registro skips this type, so the formatted text never
    // goes back into the column.
    case Importe: return Basico::Formato_Moneda(valor.toDouble());
    default: return QString();
    }
}

void Avisa(const QString& mensaje) { ui::MsgBox(mensaje, ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Atención")); }

// A number typed in a bound box, read as every amount box of the program is
// read (Basico::Lee_Importe): "12,50", "1.234,56" and "12.5" are numbers;
// blank is none.
// Kilometres are whole and read as the revisions read them: "12.500" is
// twelve thousand five hundred, never twelve and a half.
Basico::Lectura_Importe Lee_Cifra(const Enlace_Control& e, const QString& texto, double& valor) {
    // The choice goes by the column's name, in upper or lower case, and not by its data type. A
    // kilometre column under another name would be read as an amount.
    if (e.Campo.compare(QLatin1String("Kms"), Qt::CaseInsensitive) != 0) return Basico::Lee_Importe(texto, valor);
    valor = 0;
    if (texto.trimmed().isEmpty()) return Basico::Lectura_Importe::Vacio;
    qint64 km = 0;
    if (!Basico::Lee_Kilometros(texto, km)) return Basico::Lectura_Importe::NoNumero;
    valor = static_cast<double>(km);
    return Basico::Lectura_Importe::Valido;
}

bool Es_Cifra(int tipo) { return tipo == Numero || tipo == Decimal; }

// The message of the first test the text fails; "" when it passes.
QString Falla(const Enlace_Control& e, const QString& texto, qint64 id) {
    // The order of the tests decides which message the user sees: required, too big, the rule
    // itself, number column, length.
    const int regla = e.Regla;
    // The range test relies on the required variants having consecutive values in the enum, 6 to
    // 9. A new required rule has to fall inside that range or be added here.
    const bool requerido = regla == Obligatorio || (regla >= Obligatorio_Entero && regla <= Obligatorio_Fecha);
    if (requerido && texto.trimmed().isEmpty()) return e.Etiqueta + QStringLiteral(" es obligatorio");
    double valor = 0;
    const Basico::Lectura_Importe lectura = Lee_Cifra(e, texto, valor);
    // A number too big for its column is said as the amount boxes say it.
    if (lectura == Basico::Lectura_Importe::Excesivo &&
        (Es_Cifra(e.Tipo_Dato) || regla == Entero || regla == Obligatorio_Entero || regla == Numerico ||
         regla == Obligatorio_Numerico))
        return Basico::Aviso_Importe(lectura, e.Etiqueta, texto);
    switch (regla) {
    case Entero:
    case Obligatorio_Entero:
        // Blank passes, since the required test has already run. "12,5" reads as 12.5, which
        // differs from its truncated 12 and fails; 40000 is whole but lies above the 16-bit limit
        // of 32767 and fails too.
        if (lectura != Basico::Lectura_Importe::Vacio &&
            (lectura != Basico::Lectura_Importe::Valido || valor != static_cast<double>(static_cast<qint64>(valor)) ||
             valor < -32768 || valor > 32767))
            return e.Etiqueta + QStringLiteral(" ha de ser un entero.");
        break;
    case Numerico:
    case Obligatorio_Numerico:
        // Only a text that is no number fails here: blank is allowed and a number too big has been
        // answered above.
        if (lectura == Basico::Lectura_Importe::NoNumero) return e.Etiqueta + QStringLiteral(" ha de ser un valor numérico.");
        break;
    case Unico:
    case Obligatorio_Unico:
        // This overload opens the database by name, which suits a check made outside a
        // transaction; Graba_Registro takes the rule away before calling Falla.
        if (!Es_Valor_Unico(e.Base_Datos, e.Tabla, e.Campo, texto, id))
            return QStringLiteral("El valor de ") + e.Etiqueta + QStringLiteral(" ya existe.");
        break;
    case Fecha:
    case Obligatorio_Fecha:
        if (!texto.trimmed().isEmpty() && Fecha_Guardada(texto).isEmpty())
            return e.Etiqueta + QStringLiteral(" no es una fecha válida.");
        break;
    default: break;
    }
    // A number column never takes a text that is no number as some other value.
    if (Es_Cifra(e.Tipo_Dato) && lectura == Basico::Lectura_Importe::NoNumero)
        return e.Etiqueta + QStringLiteral(" ha de ser un valor numérico.");
    // The typed text is measured, not its stored form: "01/02/2024" counts as 10 characters
    // although it is stored as 8.
    if (e.Longitud > 0 && texto.size() > e.Longitud)
        return e.Etiqueta + QStringLiteral(" admite como máximo %1 caracteres.").arg(e.Longitud);
    return QString();
}

// What goes into the column for the control's text.
QVariant Guardado(const Enlace_Control& e, const QString& texto) {
    switch (e.Tipo_Dato) {
    case Texto:
    case Contador: return texto;
    case Numero:
    case Decimal: {
        // What the checks passed: blank is 0.
        double valor = 0;
        Lee_Cifra(e, texto, valor);
        return valor;
    }
    case FechaTexto: {
        // A blank date is stored as NULL, whereas a blank number is stored as 0.
        if (texto.trimmed().isEmpty()) return QVariant();
        return Fecha_Guardada(texto);
    }
    default: return QVariant();
    }
}

bool Unica(int regla) { return regla == Unico || regla == Obligatorio_Unico; }

}  // namespace

// Nothing checks for duplicates. A window that registers again without calling Olvida_Enlaces
// first would have its columns named twice in the statement Graba_Registro builds.
void Registra_Control(const Enlace_Control& enlace) { Lista().append(enlace); }

QVector<Enlace_Control> Enlaces(const QString& formulario) {
    QVector<Enlace_Control> out;
    for (const auto& e : Lista())
        if (e.Formulario == formulario) out.append(e);
    return out;
}

void Olvida_Enlaces(const QString& formulario) {
    Lista().removeIf([&](const Enlace_Control& e) { return e.Formulario == formulario; });
}

void Anade_Columna(db::Database& base, const QString& tabla, const QString& columna, const QString& tipo) {
    base.Execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(tabla, columna, tipo));
    // The error of a column that exists already must not remain for the caller's next check. Any
    // other failure of the statement is dropped as well, so the caller learns nothing of it.
    db::Err::Clear();
}

QString Limpia_Comillas(const QString& texto) {
    QString limpio = texto;
    limpio.replace(QLatin1Char('\''), QChar(0x00B4));
    // One character becomes two, so the text can grow: a "b" goes from 5 characters to 7. The
    // length test in Falla counts the grown text when the cleaning runs first.
    limpio.replace(QLatin1Char('"'), QStringLiteral("``"));
    return limpio;
}

void Limpia_Controles(ui::Form& ventana) {
    for (const auto& e : Enlaces(ventana.Name())) {
        QWidget* w = ventana.Ctl<QWidget>(e.Control);
        if (!w) continue;
        const QString texto = TextoDe(w);
        const QString limpio = Limpia_Comillas(texto);
        // Skipping unchanged texts keeps the cursor where it was, as PonTexto would move it to the
        // start.
        if (limpio == texto) continue;
        // A typing limit binds typing only: the cleaned text is kept whole.
        if (auto* box = qobject_cast<QLineEdit*>(w); box && limpio.size() > box->maxLength())
            box->setMaxLength(int(limpio.size()));
        PonTexto(w, limpio);
    }
}

double Numero_Inicial(const QString& texto) {
    QString limpio;
    for (const QChar c : texto) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        limpio += c;
    }
    // Blanks are gone by now, even between digits, and whatever follows the number is ignored: "1
    // 234 km" gives 1234, "12,5" gives 12 and "A7" gives 0.
    static const QRegularExpression inicio(QStringLiteral("^[-+]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    const auto m = inicio.match(limpio);
    return m.hasMatch() ? m.captured(0).toDouble() : 0.0;
}

QString Fecha_Guardada(const QString& texto) {
    static const QRegularExpression forma(QStringLiteral("^\\s*(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2}|\\d{4})\\s*$"));
    const auto m = forma.match(texto);
    if (!m.hasMatch()) return QString();
    int ano = m.captured(3).toInt();
    // Two-digit years below 30 belong to 2000 and the rest to 1900: 29 is 2029, 30 is 1930.
    if (m.captured(3).size() == 2) ano += ano < 30 ? 2000 : 1900;
    // The pattern only checks the shape; QDate rejects impossible days such as 31/02.
    const QDate fecha(ano, m.captured(2).toInt(), m.captured(1).toInt());
    return fecha.isValid() ? fecha.toString(QStringLiteral("yyyyMMdd")) : QString();
}

void Carga_Registro(ui::Form& ventana, qint64 id) {
    const auto enlaces = Enlaces(ventana.Name());
    if (enlaces.isEmpty()) return;
    if (id != -1) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(enlaces.first().Base_Datos));
        db::Recordset fila;
        if (base.IsOpen())
            fila = base.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(enlaces.first().Tabla),
                                      {id});
        if (fila.IsOpen() && !fila.Eof()) {
            for (const auto& e : enlaces)
                if (QWidget* w = ventana.Ctl<QWidget>(e.Control)) PonTexto(w, Mostrado(e, fila.Field(e.Campo)));
            db::Err::Clear();
            return;
        }
        db::Err::Clear();
    }
    // Reached for a new row, and also when the database did not open or the row was not found.
    for (const auto& e : enlaces) {
        QWidget* w = ventana.Ctl<QWidget>(e.Control);
        if (!w) continue;
        if (e.Tipo_Dato == Contador) {
            qint64 ultimo = 0;
            db::Database base = db::Database::Open(Basico::Ruta_Fichero(e.Base_Datos));
            if (base.IsOpen()) {
                base.BeginTrans();
                if (numeracion::Lee_Contador(base, e.Tabla, e.Campo, false, ultimo)) base.CommitTrans();
                else base.Rollback();
            }
            db::Err::Clear();
            // If the database does not open, the last number stays 0 and the box offers 1.
            // Graba_Registro later raises the counter to whatever number is finally stored.
            PonTexto(w, QString::number(ultimo + 1));
        } else if (e.Tipo_Dato >= Texto && e.Tipo_Dato <= Importe) {
            // Amount boxes are emptied too, though they are never saved; a control with a data
            // type outside the enum is left alone.
            PonTexto(w, QString());
        }
    }
}

bool Es_Valor_Unico(db::Database& base, const QString& tabla, const QString& campo, const QString& valor,
                    qint64 id) {
    const QVariant otro = base.Scalar(QStringLiteral("SELECT ID FROM %1 WHERE %2 = ? AND (ID IS NULL OR ID <> ?) LIMIT 1")
                                          .arg(tabla, campo),
                                      {valor, id});
    // A query that fails counts as no duplicate, the same answer the other overload gives when the
    // database does not open.
    const bool libre = db::Err::Failed() || otro.isNull();
    db::Err::Clear();
    return libre;
}

bool Es_Valor_Unico(const QString& baseDatos, const QString& tabla, const QString& campo, const QString& valor,
                    qint64 id) {
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(baseDatos));
    if (!base.IsOpen()) {
        db::Err::Clear();
        return true;
    }
    return Es_Valor_Unico(base, tabla, campo, valor, id);
}

// A true result is not final: Graba_Registro repeats the tests, because the data may have changed
// in between.
bool Valida_Controles(ui::Form& ventana, qint64 id) {
    for (const auto& e : Enlaces(ventana.Name())) {
        QWidget* w = ventana.Ctl<QWidget>(e.Control);
        if (!w) continue;
        const QString mensaje = Falla(e, TextoDe(w), id);
        if (mensaje.isEmpty()) continue;
        Avisa(mensaje);
        w->setFocus();
        return false;
    }
    return true;
}

// A return of 0 can come after a counter has already been raised for an earlier field, so the
// caller has to roll its transaction back to undo that.
qint64 Graba_Registro(ui::Form& ventana, qint64 id, db::Database& base, QString& error, QString& control) {
    error.clear();
    control.clear();
    const auto enlaces = Enlaces(ventana.Name());
    if (enlaces.isEmpty()) return 0;
    const QString tabla = enlaces.first().Tabla;
    const QString fallo = QStringLiteral("No se ha podido guardar el registro: %1");

    qint64 fila = id;
    if (id == -1) {
        const QVariant maximo = base.Scalar(QStringLiteral("SELECT MAX(ID) FROM %1").arg(tabla));
        if (db::Err::Failed()) {
            error = fallo.arg(db::Err::Description());
            return 0;
        }
        // MAX gives NULL on an empty table, so the first row gets 1; with 41 as the largest ID the
        // new row gets 42. The number holds only while the caller's write transaction keeps other
        // writers out until the INSERT.
        fila = maximo.isNull() ? 1 : maximo.toLongLong() + 1;
    } else {
        // An UPDATE that matches no row is not an error in SQL, so a deleted row has to be
        // detected beforehand.
        const QVariant existe = base.Scalar(QStringLiteral("SELECT ID FROM %1 WHERE ID = ?").arg(tabla), {id});
        if (db::Err::Failed()) {
            error = fallo.arg(db::Err::Description());
            return 0;
        }
        if (existe.isNull()) {
            error = QStringLiteral("El registro ya no existe.");
            return 0;
        }
    }

    QStringList columnas;
    QVariantList valores;
    for (const auto& e : enlaces) {
        QWidget* w = ventana.Ctl<QWidget>(e.Control);
        // A binding whose control is not in the window is left out of the statement, so an UPDATE
        // keeps the column's stored value.
        if (!w || e.Tipo_Dato == Importe || e.Tipo_Dato < Texto || e.Tipo_Dato > Importe) continue;
        const QString texto = TextoDe(w);
        // For a new row, fila is above every existing ID, so the comparison covers all the rows.
        if (Unica(e.Regla) && !Es_Valor_Unico(base, e.Tabla, e.Campo, texto, fila)) {
            error = QStringLiteral("El valor de ") + e.Etiqueta + QStringLiteral(" ya existe.");
            control = e.Control;
            return 0;
        }
        // The other tests once more, the uniqueness one having run above.
        Enlace_Control resto = e;
        // The required half of the rule is kept, so Obligatorio_Unico still refuses a blank.
        if (Unica(e.Regla)) resto.Regla = e.Regla == Obligatorio_Unico ? Obligatorio : Sin_Regla;
        const QString mensaje = Falla(resto, texto, fila);
        if (!mensaje.isEmpty()) {
            error = mensaje;
            control = e.Control;
            return 0;
        }
        // Both lists grow together, because values are matched to columns by position.
        columnas << e.Campo;
        valores << Guardado(e, texto);
        // The field's counter is raised to the value stored, never lowered.
        if (e.Tipo_Dato == Contador &&
            !numeracion::Eleva_Contador(base, static_cast<qint64>(Numero_Inicial(texto)), e.Tabla, e.Campo)) {
            error = fallo.arg(db::Err::Description());
            return 0;
        }
    }
    bool ok;
    if (id == -1) {
        // One mark more than the columns, for the ID: three fields need four marks, and the ID is
        // put first among the values to match.
        QStringList marcas(columnas.size() + 1, QStringLiteral("?"));
        valores.prepend(fila);
        ok = base.Execute(QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (%3)")
                              .arg(tabla, columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                          valores);
    } else {
        QStringList partes;
        for (const auto& c : columnas) partes << c + QStringLiteral(" = ?");
        // The ID goes last here, since the mark in the WHERE clause follows those of the SET list.
        valores << fila;
        ok = base.Execute(
            QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?").arg(tabla, partes.join(QStringLiteral(", "))), valores);
    }
    if (!ok) {
        error = fallo.arg(db::Err::Description());
        return 0;
    }
    return fila;
}

}  // namespace mdIDE
