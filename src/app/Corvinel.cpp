// Corvinel: the e-mail sender. Garvendo queues each message as a row of
// table EMails of EMails.mdb with FEnvio "0" and starts this program from the
// program folder with the data folder as its argument. It sends every queued
// row with the account of ConfMail.ini and marks each one sent with the date
// "yyyymmdd" in FEnvio; a message that does not go keeps "0" for a later
// run. Each try is kept with the message: how many (Intentos), when
// (FIntento), and why it did not go (Motivo); a message the server refused
// for good (a 5xx reply to it) is held (Retenido) and not tried again until
// the user sends it again from the history of e-mails. A queue of an earlier
// version, without these columns, is sent all the same.
//
// The queue's text columns compare with the program's own collation, which
// this program registers as the program does (platform/db/Collation.h).
//
// Several senders may run at once (one per workstation sharing the data
// folder): each claims a row in a write transaction before sending it (FEnvio
// "P" and the second of the claim), so no message goes twice; a claim older
// than ten minutes belongs to a sender that stopped and is taken again. A run
// tries each message once and ends when nothing is left to claim.
//
// Once the whole message went, the claim turns "F" and the second before the
// final dot that hands the message over. From then on the server may deliver
// it: when it does not confirm the dot in time, or the sender stops before
// it could mark the message sent, the message is marked as possibly sent
// (FEnvio "D" and the date) and is not sent again by itself; the user sends
// it again from the history of e-mails when it did not arrive. A "F" claim
// older than the final wait belongs to a sender that stopped and is marked so.
//
// Attachments the program took from the temporary folder wait with the
// queue in the data folder's EMails_Adjuntos folder, named in the queue
// relative to the data folder; they are removed once their message went.
//
// The waits can be shortened for tests with GARVENDO_CORVINEL_ESPERA (the
// replies to the commands) and GARVENDO_CORVINEL_ESPERA_FINAL (the reply to
// the final dot), in seconds.

#include "CorvinelSmtp.h"
#include "platform/db/Collation.h"
#include "platform/files/TextFile.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr qint64 kCorvinelReclamoCaduca = 600;   // seconds

const QString kCorvinelDudoso = QStringLiteral(
    ". Puede que se haya enviado: no se volverá a enviar solo; si no llegó, envíelo de nuevo desde el historial "
    "de e-mails");

// A wait in ms from the environment variable in seconds, or `defecto`.
int CorvinelEspera(const char* variable, int defecto) {
    bool ok = false;
    const int s = qEnvironmentVariableIntValue(variable, &ok);
    return ok && s > 0 ? s * 1000 : defecto;
}

void CorvinelDice(const QString& texto, bool error) {
    std::fputs((texto + u'\n').toLocal8Bit().constData(), error ? stderr : stdout);
}

QString CorvinelTexto(sqlite3_stmt* st, int col) {
    const unsigned char* t = sqlite3_column_text(st, col);
    return t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
}

bool CorvinelExec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// True when the queue has the columns that keep each message's tries.
bool CorvinelConEstado(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    QSet<QString> columnas;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(EMails)", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) columnas.insert(CorvinelTexto(st, 1).toLower());
    sqlite3_finalize(st);
    for (const char* c : {"intentos", "motivo", "fintento", "retenido"})
        if (!columnas.contains(QLatin1String(c))) return false;
    return true;
}

struct CorvinelFila {
    qint64 id = 0;
    QString reclamo;
    corvinel::Mensaje mensaje;
};

// Marks as possibly sent the rows whose final dot went out from a sender
// that stopped before it could mark them (their "F" claim older than
// `caduca` seconds). Runs inside the claim's transaction.
bool CorvinelDudosos(sqlite3* db, bool conEstado, qint64 antesDe) {
    const char* sql = conEstado
                          ? "UPDATE EMails SET FEnvio = ?1, Retenido = -1, Motivo = ?2 WHERE FEnvio LIKE 'F%' AND "
                            "CAST(substr(FEnvio, 2) AS INTEGER) < ?3"
                          : "UPDATE EMails SET FEnvio = ?1 WHERE FEnvio LIKE 'F%' AND CAST(substr(FEnvio, 2) AS INTEGER) < ?3";
    sqlite3_stmt* up = nullptr;
    bool ok = sqlite3_prepare_v2(db, sql, -1, &up, nullptr) == SQLITE_OK;
    if (ok) {
        const QByteArray v = (QStringLiteral("D") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))).toUtf8();
        const QByteArray m = (QStringLiteral("el envío se interrumpió después de entregar el mensaje entero al "
                                             "servidor") +
                              kCorvinelDudoso)
                                 .toUtf8();
        sqlite3_bind_text(up, 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        if (conEstado) sqlite3_bind_text(up, 2, m.constData(), int(m.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(up, 3, antesDe);
        ok = sqlite3_step(up) == SQLITE_DONE;
    }
    sqlite3_finalize(up);
    return ok;
}

// Claims the next row this run has not tried: false when none is left.
bool CorvinelReclama(sqlite3* db, bool conEstado, const QSet<qint64>& probadas, qint64 caducaFinal, CorvinelFila& fila,
                     bool& fallo) {
    fallo = false;
    if (!CorvinelExec(db, "BEGIN IMMEDIATE")) {
        fallo = true;
        return false;
    }
    const qint64 ahora = QDateTime::currentSecsSinceEpoch();
    if (!CorvinelDudosos(db, conEstado, ahora - caducaFinal)) {
        CorvinelExec(db, "ROLLBACK");
        fallo = true;
        return false;
    }
    QStringList excluidas;
    for (qint64 id : probadas) excluidas << QString::number(id);
    const QString sql = QStringLiteral("SELECT ID, Destinatario, Asunto, Texto, Adjunto FROM EMails WHERE ((FEnvio = '0'") +
                        (conEstado ? QStringLiteral(" AND (Retenido IS NULL OR Retenido = 0)") : QString()) +
                        QStringLiteral(") OR (FEnvio LIKE 'P%' AND CAST(substr(FEnvio, 2) AS INTEGER) < ?)) ") +
                        (excluidas.isEmpty() ? QString() : QStringLiteral("AND ID NOT IN (") + excluidas.join(u',') + u')') +
                        QStringLiteral(" ORDER BY ID LIMIT 1");
    sqlite3_stmt* st = nullptr;
    bool hay = false;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_int64(st, 1, ahora - kCorvinelReclamoCaduca);
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            hay = true;
            fila.id = sqlite3_column_int64(st, 0);
            fila.mensaje.destinatario = CorvinelTexto(st, 1);
            fila.mensaje.asunto = CorvinelTexto(st, 2);
            fila.mensaje.texto = CorvinelTexto(st, 3);
            fila.mensaje.adjuntos = CorvinelTexto(st, 4).split(u';', Qt::SkipEmptyParts);
        } else if (rc != SQLITE_DONE) {
            fallo = true;
        }
    } else {
        fallo = true;
    }
    sqlite3_finalize(st);
    if (hay) {
        fila.reclamo = QStringLiteral("P") + QString::number(ahora);
        sqlite3_stmt* up = nullptr;
        hay = sqlite3_prepare_v2(db, "UPDATE EMails SET FEnvio = ? WHERE ID = ?", -1, &up, nullptr) == SQLITE_OK;
        if (hay) {
            const QByteArray r = fila.reclamo.toUtf8();
            sqlite3_bind_text(up, 1, r.constData(), int(r.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(up, 2, fila.id);
            hay = sqlite3_step(up) == SQLITE_DONE;
        }
        sqlite3_finalize(up);
        if (!hay) fallo = true;
    }
    if (fallo || !CorvinelExec(db, "COMMIT")) {
        CorvinelExec(db, "ROLLBACK");
        fallo = true;
        return false;
    }
    return hay;
}

// Turns this sender's claim into `valor` ("F" and the second, before the
// final dot): false when the claim is no longer this sender's or the queue
// cannot be written.
bool CorvinelRenueva(sqlite3* db, CorvinelFila& fila, const QString& valor) {
    sqlite3_stmt* up = nullptr;
    bool ok = sqlite3_prepare_v2(db, "UPDATE EMails SET FEnvio = ?1 WHERE ID = ?2 AND FEnvio = ?3", -1, &up, nullptr) ==
              SQLITE_OK;
    if (ok) {
        const QByteArray v = valor.toUtf8(), r = fila.reclamo.toUtf8();
        sqlite3_bind_text(up, 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(up, 2, fila.id);
        sqlite3_bind_text(up, 3, r.constData(), int(r.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(up) == SQLITE_DONE && sqlite3_changes(db) == 1;
    }
    sqlite3_finalize(up);
    if (ok) fila.reclamo = valor;
    return ok;
}

// Writes the row's outcome, only while the claim is still this sender's:
// FEnvio, and with the queue's state columns the try, its time and reason
// (none once sent) and whether the message is held. False when nothing was
// written (the claim was taken over, or the queue cannot be written).
bool CorvinelMarca(sqlite3* db, bool conEstado, const CorvinelFila& fila, const QString& valor, const QString& motivo,
                   bool retenido) {
    sqlite3_stmt* up = nullptr;
    const char* sql = conEstado ? "UPDATE EMails SET FEnvio = ?1, Intentos = COALESCE(Intentos, 0) + 1, Motivo = ?4, "
                                  "FIntento = ?5, Retenido = ?6 WHERE ID = ?2 AND FEnvio = ?3"
                                : "UPDATE EMails SET FEnvio = ?1 WHERE ID = ?2 AND FEnvio = ?3";
    bool ok = sqlite3_prepare_v2(db, sql, -1, &up, nullptr) == SQLITE_OK;
    if (ok) {
        const QByteArray v = valor.toUtf8(), r = fila.reclamo.toUtf8(), m = motivo.toUtf8();
        const QByteArray cuando = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmm")).toUtf8();
        sqlite3_bind_text(up, 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(up, 2, fila.id);
        sqlite3_bind_text(up, 3, r.constData(), int(r.size()), SQLITE_TRANSIENT);
        if (conEstado) {
            if (motivo.isEmpty()) sqlite3_bind_null(up, 4);
            else sqlite3_bind_text(up, 4, m.constData(), int(m.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(up, 5, cuando.constData(), int(cuando.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(up, 6, retenido ? -1 : 0);   // the program's True and False
        }
        ok = sqlite3_step(up) == SQLITE_DONE && sqlite3_changes(db) == 1;
    }
    sqlite3_finalize(up);
    return ok;
}

// The folder of the data folder where the program keeps, with the queue,
// the attachments it took from the temporary folder; their paths in the
// queue are relative to the data folder.
QString CorvinelAdjuntos(const QString& datos) {
    return QDir::cleanPath(QDir(datos).absoluteFilePath(QStringLiteral("EMails_Adjuntos")));
}

bool CorvinelGuardado(const QString& datos, const QString& ruta) {
    return QDir::cleanPath(QFileInfo(ruta).absoluteFilePath())
        .startsWith(CorvinelAdjuntos(datos) + u'/', Qt::CaseInsensitive);
}

// Once their message went, the kept attachments and their message's folder go.
void CorvinelQuitaAdjuntos(const QString& datos, const QStringList& guardados) {
    for (const QString& ruta : guardados) {
        QFile::remove(ruta);
        const QString carpeta = QFileInfo(ruta).absolutePath();
        if (carpeta != CorvinelAdjuntos(datos)) QDir().rmdir(carpeta);   // only when empty
    }
}

QString CorvinelBusca(const QString& carpeta, const QString& nombre) {
    const QDir dir(carpeta);
    for (const QString& n : dir.entryList(QDir::Files))
        if (n.compare(nombre, Qt::CaseInsensitive) == 0) return dir.filePath(n);
    return dir.filePath(nombre);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Corvinel"));
    const QStringList args = app.arguments();
    const QString datos = args.size() > 1 ? args.at(1) : QDir::currentPath();

    QStringList conf;
    if (!files::ReadLines(CorvinelBusca(datos, QStringLiteral("ConfMail.ini")), conf) || conf.size() < 4 ||
        conf.value(0).trimmed().isEmpty() || conf.value(3).trimmed().isEmpty()) {
        CorvinelDice(QStringLiteral("Aún no se configuró el e-mail (ConfMail.ini): no se ha enviado nada."), true);
        return 1;
    }
    corvinel::Cuenta cuenta{conf.value(0), conf.value(1), conf.value(2), conf.value(3), conf.value(4)};

    const QString cola = CorvinelBusca(datos, QStringLiteral("EMails.mdb"));
    sqlite3* db = nullptr;
    if (!QFile::exists(cola) ||
        sqlite3_open_v2(QFile::encodeName(cola).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        CorvinelDice(QStringLiteral("No se puede abrir la cola de correo %1.").arg(QDir::toNativeSeparators(cola)), true);
        return 1;
    }
    sqlite3_busy_timeout(db, 15000);
    if (db::collation::Register(db) != SQLITE_OK) {
        CorvinelDice(QStringLiteral("No se puede leer la cola de correo: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))), true);
        sqlite3_close_v2(db);
        return 1;
    }
    const bool conEstado = CorvinelConEstado(db);
    const corvinel::Esperas esperas{CorvinelEspera("GARVENDO_CORVINEL_ESPERA", 30000),
                                    CorvinelEspera("GARVENDO_CORVINEL_ESPERA_FINAL", 600000)};
    // A sender waits the final reply, marks the message and is done with it
    // well within this.
    const qint64 caducaFinal = esperas.finalMs / 1000 + 300;
    auto queDice = [db] { return QString::fromUtf8(sqlite3_errmsg(db)); };

    QSet<qint64> probadas;
    int enviados = 0, fallidos = 0;
    for (;;) {
        CorvinelFila fila;
        bool fallo = false;
        if (!CorvinelReclama(db, conEstado, probadas, caducaFinal, fila, fallo)) {
            if (fallo) {
                CorvinelDice(QStringLiteral("No se puede leer la cola de correo: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))), true);
                ++fallidos;
            }
            break;
        }
        probadas.insert(fila.id);
        QStringList guardados;
        for (QString& a : fila.mensaje.adjuntos) {
            const QString r = QDir::fromNativeSeparators(a.trimmed());
            a = QDir::isRelativePath(r) ? QDir(datos).absoluteFilePath(r) : r;
            if (CorvinelGuardado(datos, a)) guardados << a;
        }
        QString error;
        corvinel::Fallo por = corvinel::Fallo::Ninguno;
        // Before the final dot the claim says the message is being handed
        // over; a queue that cannot say it does not get the dot.
        QString noRenovado;
        auto antesDelPunto = [&] {
            if (CorvinelRenueva(db, fila, QStringLiteral("F") + QString::number(QDateTime::currentSecsSinceEpoch())))
                return true;
            if (sqlite3_errcode(db) != SQLITE_OK) noRenovado = queDice();
            return false;
        };
        if (corvinel::Envia(cuenta, fila.mensaje, error, esperas, &por, antesDelPunto)) {
            if (!CorvinelMarca(db, conEstado, fila, QDate::currentDate().toString(QStringLiteral("yyyyMMdd")), QString(),
                               false)) {
                // Left as it stands, the claim makes it a message possibly
                // sent, never one sent again.
                CorvinelDice(QStringLiteral("El mensaje %1 a %2 se ha entregado al servidor, pero no se ha podido anotar "
                                            "como enviado en la cola de correo: %3. No se volverá a enviar solo.")
                                 .arg(fila.id)
                                 .arg(fila.mensaje.destinatario, queDice()),
                             true);
                ++fallidos;
                break;
            }
            CorvinelQuitaAdjuntos(datos, guardados);
            CorvinelDice(QStringLiteral("Enviado el mensaje %1 a %2.").arg(fila.id).arg(fila.mensaje.destinatario), false);
            ++enviados;
            continue;
        }
        if (!noRenovado.isEmpty())
            error = QStringLiteral("no se pudo anotar en la cola de correo que el mensaje se estaba entregando (%1)")
                        .arg(noRenovado);
        const bool definitivo = por == corvinel::Fallo::Definitivo;
        const bool dudoso = por == corvinel::Fallo::Dudoso;
        const QString motivo = definitivo ? error + QStringLiteral(". Rechazado para siempre: no se volverá a "
                                                                   "intentar hasta que se envíe de nuevo.")
                               : dudoso ? error + kCorvinelDudoso + u'.'
                                        : error;
        const QString valor = dudoso ? QStringLiteral("D") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))
                                     : QStringLiteral("0");
        const bool marcado = CorvinelMarca(db, conEstado, fila, valor, motivo, definitivo || dudoso);
        CorvinelDice(QStringLiteral("No se ha enviado el mensaje %1 a %2: %3.").arg(fila.id).arg(fila.mensaje.destinatario, motivo),
                     true);
        ++fallidos;
        if (!marcado) {
            CorvinelDice(QStringLiteral("No se ha podido anotar en la cola de correo lo ocurrido con el mensaje %1: %2.")
                             .arg(fila.id)
                             .arg(queDice()),
                         true);
            break;
        }
        // The server or the account failed: the other messages would wait
        // for the same, so they stay for the next run.
        if (por == corvinel::Fallo::Servidor) break;
    }
    sqlite3_close_v2(db);
    return fallidos == 0 ? 0 : 1;
}
