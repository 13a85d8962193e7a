// The e-mail sender Corvinel run as the composer starts it, on the queue as
// the program creates it, against a stand-in SMTP server on the loopback
// that the test serves: the message arrives whole (accents, attachment
// bytes), each sent row gets its date, a refusing server leaves the row
// queued with its reason and tries (held when refused for good), no password
// goes over a connection that is not encrypted, and two senders started
// together send each message once.
#include "support/TestEnv.h"

#include "data/Esquema_EMails.h"
#include "data/PuestaAlDia.h"
#include "platform/db/Collation.h"
#include "platform/db/Creation.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/shell/Shell.h"
#include "utilities/frmEmail.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <sqlite3.h>

namespace {

// A small SMTP server: takes every message unless told otherwise. It asks no
// login (a local relay) unless `auth` offers one, and never encrypts.
class ServidorPrueba : public QObject {
public:
    bool rechaza = false;       // 550 to every recipient
    QByteArray rcpt;            // this reply to every recipient, when set
    bool auth = false;          // offers AUTH (without STARTTLS)
    bool corta = false;         // drops the connection once the message's data came
    bool cortaEnDatos = false;  // drops it when the message's data is announced
    int demora = 0;             // ms before the reply to the final dot
    bool tlsRoto = false;       // offers STARTTLS, then answers in plain text
    QMap<QByteArray, QByteArray> rcptDe;   // the reply to one recipient's RCPT TO
    QList<QByteArray> mensajes;
    QList<QByteArray> sobres;   // the address of each RCPT TO
    QStringList credenciales;

    bool Escucha(const QHostAddress& en = QHostAddress::LocalHost) {
        QObject::connect(&srv_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = srv_.nextPendingConnection()) Atiende(s);
        });
        return srv_.listen(en, 0);
    }
    quint16 Puerto() const { return srv_.serverPort(); }

private:
    void Atiende(QTcpSocket* s) {
        auto datos = std::make_shared<bool>(false);
        auto cuerpo = std::make_shared<QByteArray>();
        s->write("220 prueba ESMTP\r\n");
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, datos, cuerpo] {
            while (s->canReadLine()) {
                const QByteArray linea = s->readLine();
                if (*datos) {
                    if (linea == ".\r\n") {
                        *datos = false;
                        if (corta) {
                            cuerpo->clear();
                            s->abort();
                            return;
                        }
                        mensajes << *cuerpo;
                        cuerpo->clear();
                        if (demora > 0) {
                            QTimer::singleShot(demora, s, [s] {
                                if (s->state() == QAbstractSocket::ConnectedState) s->write("250 OK\r\n");
                            });
                        } else {
                            s->write("250 OK\r\n");
                        }
                    } else {
                        *cuerpo += linea;
                    }
                    continue;
                }
                const QByteArray orden = linea.trimmed();
                if (orden.startsWith("EHLO") && tlsRoto) s->write("250-prueba\r\n250 STARTTLS\r\n");
                else if (orden == "STARTTLS") s->write("220 Adelante\r\nesto no es TLS\r\n");
                else if (orden.startsWith("EHLO")) s->write(auth ? "250-prueba\r\n250-AUTH LOGIN PLAIN\r\n250 OK\r\n" : "250-prueba\r\n250 OK\r\n");
                else if (orden.startsWith("AUTH LOGIN")) {
                    credenciales << "LOGIN";
                    s->write("334 VXNlcm5hbWU6\r\n");
                }
                else if (orden.startsWith("AUTH PLAIN ")) {
                    credenciales << QString::fromUtf8(QByteArray::fromBase64(orden.mid(11)).replace('\0', '|'));
                    s->write("235 OK\r\n");
                } else if (orden.startsWith("MAIL FROM")) s->write("250 OK\r\n");
                else if (orden.startsWith("RCPT TO")) {
                    sobres << orden.mid(8);
                    if (rcptDe.contains(orden.mid(8))) s->write(rcptDe.value(orden.mid(8)) + "\r\n");
                    else if (!rcpt.isEmpty()) s->write(rcpt + "\r\n");
                    else s->write(rechaza ? "550 No existe\r\n" : "250 OK\r\n");
                }
                else if (orden == "DATA" && cortaEnDatos) {
                    s->abort();
                    return;
                } else if (orden == "DATA") {
                    *datos = true;
                    s->write("354 Adelante\r\n");
                } else if (orden == "QUIT") {
                    s->write("221 Adios\r\n");
                    s->disconnectFromHost();
                } else s->write("500 ?\r\n");
            }
        });
    }
    QTcpServer srv_;
};

// The parts of a message: headers and decoded bodies.
struct Parte {
    QByteArray cabeceras;
    QByteArray cuerpo;
};
QList<Parte> Partes(const QByteArray& mensaje, QByteArray& cabeceras) {
    const qsizetype fin = mensaje.indexOf("\r\n\r\n");
    cabeceras = mensaje.left(fin);
    QList<Parte> out;
    const qsizetype b = cabeceras.indexOf("boundary=\"");
    auto parte = [](const QByteArray& p) {
        const qsizetype f = p.indexOf("\r\n\r\n");
        QByteArray c = p.mid(f + 4);
        return Parte{p.left(f), QByteArray::fromBase64(c.replace("\r\n", ""))};
    };
    if (b < 0) {
        out << parte(mensaje);
        return out;
    }
    const QByteArray limite = "--" + cabeceras.mid(b + 10, cabeceras.indexOf('"', b + 10) - b - 10);
    const QList<QByteArray> trozos = mensaje.mid(fin + 4).split('\n');
    QByteArray actual;
    bool dentro = false;
    for (const QByteArray& l : trozos) {
        if (l.startsWith(limite)) {
            if (dentro) out << parte(actual);
            actual.clear();
            dentro = !l.startsWith(limite + "--");
            continue;
        }
        if (dentro) actual += l + "\n";
    }
    return out;
}

QString Palabra(const QByteArray& cabeceras, const QByteArray& nombre) {
    for (const QByteArray& l : cabeceras.split('\n')) {
        if (!l.startsWith(nombre + ": ")) continue;
        QByteArray v = l.mid(nombre.size() + 2).trimmed();
        const qsizetype i = v.indexOf("=?UTF-8?B?");
        if (i < 0) return QString::fromUtf8(v);
        const qsizetype j = v.indexOf("?=", i + 10);
        return QString::fromUtf8(v.left(i) + QByteArray::fromBase64(v.mid(i + 10, j - i - 10)) + v.mid(j + 2));
    }
    return {};
}

// A header as it stands, its folded lines joined (RFC 5322 unfolding).
QByteArray Cabecera(const QByteArray& cabeceras, const QByteArray& nombre) {
    QByteArray valor;
    bool dentro = false;
    for (QByteArray l : cabeceras.split('\n')) {
        if (l.endsWith('\r')) l.chop(1);
        if (dentro && (l.startsWith(' ') || l.startsWith('\t'))) valor += l;
        else if (dentro) break;
        else if (l.startsWith(nombre + ": ")) {
            valor = l.mid(nombre.size() + 2);
            dentro = true;
        }
    }
    return valor;
}

// The encoded words of a header value (RFC 2047), each decoded on its own.
QList<QByteArray> Codificadas(const QByteArray& valor) {
    QList<QByteArray> out;
    for (qsizetype i = valor.indexOf("=?UTF-8?B?"); i >= 0; i = valor.indexOf("=?UTF-8?B?", i + 1)) {
        const qsizetype j = valor.indexOf("?=", i + 10);
        out << valor.mid(i, j + 2 - i);
    }
    return out;
}

class Corvinel : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        programa_ = QCoreApplication::applicationDirPath() + "/Corvinel";
        ASSERT_TRUE(QFileInfo(programa_).isExecutable()) << "Corvinel is built beside garvendo";
        ASSERT_TRUE(servidor_.Escucha());
        ASSERT_TRUE(files::WriteLines(PathOf("ConfMail.ini"),
                                      {"127.0.0.1:" + QString::number(servidor_.Puerto()), "taller", "clave secreta",
                                       "yo@taller.es", "Talleres Muñoz"}));
        // The queue as the program creates it.
        frmEmail().Revisa_BD_EMails();
        ASSERT_TRUE(QFileInfo::exists(PathOf("EMails.mdb")));
    }
    // A statement on the queue, as another program with the collation runs it.
    void Sql(const QString& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(PathOf("EMails.mdb")).constData(), &db), SQLITE_OK);
        db::collation::Register(db);
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
        sqlite3_close(db);
    }
    QStringList Envios() {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(PathOf("EMails.mdb")).constData(), &db);
        db::collation::Register(db);
        sqlite3_stmt* st = nullptr;
        QStringList out;
        sqlite3_prepare_v2(db, "SELECT FEnvio FROM EMails ORDER BY ID", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }
    // Runs senders as the composer starts them, serving the test's server meanwhile.
    QList<int> Ejecuta(int cuantos = 1) {
        QList<QProcess*> ps;
        for (int i = 0; i < cuantos; ++i) {
            auto* p = new QProcess;
            p->setProgram(programa_);
            p->setArguments({Folder()});
            QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
            for (auto it = entorno_.cbegin(); it != entorno_.cend(); ++it) entorno.insert(it.key(), it.value());
            p->setProcessEnvironment(entorno);
            p->start();
            ps << p;
        }
        QElapsedTimer t;
        t.start();
        auto vivos = [&ps] {
            for (QProcess* p : ps)
                if (p->state() != QProcess::NotRunning) return true;
            return false;
        };
        while (vivos() && t.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            for (QProcess* p : ps) p->waitForFinished(5);
        }
        QList<int> codigos;
        for (QProcess* p : ps) {
            codigos << (p->state() == QProcess::NotRunning ? p->exitCode() : -1);
            salida_ += QString::fromLocal8Bit(p->readAllStandardOutput() + p->readAllStandardError());
            delete p;
        }
        QCoreApplication::processEvents();
        return codigos;
    }
    // What the queue keeps of a message's tries, read as the program reads it.
    struct Estado {
        QString fenvio;
        int intentos = 0;
        QString motivo;
        bool retenido = false;
    };
    Estado EstadoDe(const QString& destinatario) {
        db::Database base = db::Database::Open(PathOf("EMails.mdb"));
        db::Recordset rs = base.OpenRecordset(
            "SELECT FEnvio, Intentos, Motivo, Retenido FROM EMails WHERE Destinatario = ?", {destinatario});
        Estado e;
        EXPECT_TRUE(rs.IsOpen() && !rs.Eof()) << db::Err::Description().toStdString();
        if (rs.IsOpen() && !rs.Eof())
            e = {rs.FieldText(0), int(rs.FieldLong(1)), rs.FieldText(2), rs.Field(3).toInt() != 0};
        rs.Close();
        base.Close();
        return e;
    }
    qint64 IdDe(const QString& destinatario) {
        db::Database base = db::Database::Open(PathOf("EMails.mdb"));
        const qint64 id = base.Scalar("SELECT ID FROM EMails WHERE Destinatario = ?", {destinatario}).toLongLong();
        base.Close();
        return id;
    }
    // Written to ConfMail.ini as the fixture does, with the sender's name given.
    void Remitente(const QString& nombre) {
        ASSERT_TRUE(files::WriteLines(PathOf("ConfMail.ini"),
                                      {"127.0.0.1:" + QString::number(servidor_.Puerto()), "taller", "clave secreta",
                                       "yo@taller.es", nombre}));
    }
    QString programa_;
    QString salida_;
    QMap<QString, QString> entorno_;   // variables the senders run with
    ServidorPrueba servidor_;
};

TEST_F(Corvinel, SendsTheMessageWholeAndMarksItWithTheDate) {
    QByteArray adjunto;
    for (int i = 0; i < 3000; ++i) adjunto += char(i % 256);
    {
        QFile f(PathOf("presupuesto ñ.pdf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(adjunto);
    }
    Sql("INSERT INTO EMails (Destinatario, Asunto, Texto, Adjunto, FEnvio) VALUES ('ana@correo.es', "
        "'Su vehículo está listo', 'Línea uno\r\n.Línea con punto\r\nAdiós', '" + PathOf("presupuesto ñ.pdf") +
        "', '0')");
    Sql("INSERT INTO EMails (Destinatario, Asunto, Texto, Adjunto, FEnvio) VALUES ('luis@correo.es', 'Ya enviado', "
        "'x', '', '20250101')");
    EXPECT_EQ(Ejecuta(), QList<int>{0}) << salida_.toStdString();
    ASSERT_EQ(servidor_.mensajes.size(), 1) << "only the queued row";
    // A local relay asks no login: the message goes without it.
    EXPECT_TRUE(servidor_.credenciales.isEmpty()) << servidor_.credenciales.join(",").toStdString();
    EXPECT_EQ(Envios(), QStringList({QDate::currentDate().toString("yyyyMMdd"), "20250101"}));

    QByteArray cabeceras;
    const QList<Parte> partes = Partes(servidor_.mensajes[0], cabeceras);
    EXPECT_EQ(Palabra(cabeceras, "From"), "Talleres Muñoz <yo@taller.es>");
    EXPECT_EQ(Palabra(cabeceras, "To"), "<ana@correo.es>");
    EXPECT_EQ(Palabra(cabeceras, "Subject"), "Su vehículo está listo");
    ASSERT_EQ(partes.size(), 2);
    EXPECT_EQ(QString::fromUtf8(partes[0].cuerpo), "Línea uno\r\n.Línea con punto\r\nAdiós");
    EXPECT_TRUE(partes[1].cabeceras.contains("filename=\"=?UTF-8?B?" + QString("presupuesto ñ.pdf").toUtf8().toBase64()))
        << partes[1].cabeceras.toStdString();
    EXPECT_EQ(partes[1].cuerpo, adjunto);
}

// The whole road: the composer's queueing call writes the row and starts
// the sender from the program folder; the sender, started as asked, delivers
// the message to the server and marks it sent.
TEST_F(Corvinel, AMailQueuedByTheComposerReachesTheServer) {
    QFile::remove(PathOf("EMails.mdb"));   // the first message creates the queue
    ASSERT_TRUE(QFile::copy(programa_, PathOf("Corvinel")));
    QByteArray adjunto;
    for (int i = 0; i < 70000; ++i) adjunto += char((i * 7) % 256);
    {
        QFile f(PathOf("Factura 12.pdf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(adjunto);
    }
    shell::ClearRequests();
    const QString texto = "Estimado cliente:\r\n\r\nLe adjuntamos la factura nº 12.\r\n.\r\nUn saludo";
    ASSERT_TRUE(frmEmail().Manda_Mail("Ana Pérez <ana@correo.es>", "Factura nº 12", texto, PathOf("Factura 12.pdf")));
    EXPECT_FALSE(frmEmail().IsLoaded()) << "queueing builds no window";
    ASSERT_EQ(shell::Requests(), QStringList{"start " + PathOf("Corvinel") + " " + Folder()});
    EXPECT_EQ(EstadoDe("Ana Pérez <ana@correo.es>").fenvio, "0");

    EXPECT_EQ(Ejecuta(), QList<int>{0}) << salida_.toStdString();
    ASSERT_EQ(servidor_.mensajes.size(), 1);
    EXPECT_EQ(servidor_.sobres, QList<QByteArray>{"<ana@correo.es>"});
    QByteArray cabeceras;
    const QList<Parte> partes = Partes(servidor_.mensajes[0], cabeceras);
    EXPECT_EQ(Palabra(cabeceras, "From"), "Talleres Muñoz <yo@taller.es>");
    EXPECT_EQ(Palabra(cabeceras, "To"), "Ana Pérez <ana@correo.es>");
    EXPECT_EQ(Palabra(cabeceras, "Subject"), "Factura nº 12");
    EXPECT_TRUE(cabeceras.contains("\r\nDate: ")) << cabeceras.constData();
    EXPECT_TRUE(cabeceras.contains("\r\nMessage-ID: <")) << cabeceras.constData();
    ASSERT_EQ(partes.size(), 2);
    EXPECT_EQ(QString::fromUtf8(partes[0].cuerpo), texto);
    EXPECT_TRUE(partes[1].cabeceras.contains("filename=\"Factura 12.pdf\"")) << partes[1].cabeceras.constData();
    EXPECT_EQ(partes[1].cuerpo, adjunto);
    const Estado e = EstadoDe("Ana Pérez <ana@correo.es>");
    EXPECT_EQ(e.fenvio, QDate::currentDate().toString("yyyyMMdd"));
    EXPECT_EQ(e.intentos, 1);
    EXPECT_TRUE(e.motivo.isEmpty());
    EXPECT_FALSE(e.retenido);
}

// Names with commas, dots, quotes, brackets or backslashes go as quoted
// strings, accented ones as encoded words; a recipient written "Name
// <address>" gets that address in the envelope and in the header.
TEST_F(Corvinel, SenderAndRecipientNamesAreWrittenAsMailReadersParseThem) {
    auto palabra = [](const char* texto) { return "=?UTF-8?B?" + QString::fromUtf8(texto).toUtf8().toBase64() + "?="; };
    struct Caso {
        const char* remitente;
        const char* destinatario;
        QByteArray from, to, sobre;
    } casos[] = {
        {"Talleres Garcia, S.L.", "ana@correo.es", "\"Talleres Garcia, S.L.\" <yo@taller.es>", "<ana@correo.es>",
         "<ana@correo.es>"},
        {"Taller \"El Pino\" (Madrid) <x>", "Juan <juan@correo.es>",
         "\"Taller \\\"El Pino\\\" (Madrid) <x>\" <yo@taller.es>", "Juan <juan@correo.es>", "<juan@correo.es>"},
        {"Barra \\ invertida", "\"Ruiz, Ana\" <ana@correo.es>", "\"Barra \\\\ invertida\" <yo@taller.es>",
         "\"Ruiz, Ana\" <ana@correo.es>", "<ana@correo.es>"},
        {"Talleres Ruiz", "Ruiz, Ana <ana@correo.es>", "Talleres Ruiz <yo@taller.es>", "\"Ruiz, Ana\" <ana@correo.es>",
         "<ana@correo.es>"},
        {"Talleres Muñoz, S.L.", "\"Pérez, Luis\" <luis@correo.es>", palabra("Talleres Muñoz, S.L.") + " <yo@taller.es>",
         palabra("Pérez, Luis") + " <luis@correo.es>", "<luis@correo.es>"},
        {"Taller =?UTF-8?B?QQ==?=", "<luis@correo.es>", palabra("Taller =?UTF-8?B?QQ==?=") + " <yo@taller.es>",
         "<luis@correo.es>", "<luis@correo.es>"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.remitente);
        Remitente(QString::fromUtf8(c.remitente));
        Sql("DELETE FROM EMails");
        Sql(QStringLiteral("INSERT INTO EMails (Destinatario, Asunto, Texto, Adjunto, FEnvio) VALUES ('%1', 'A', 'x', '', '0')")
                .arg(QString::fromUtf8(c.destinatario).replace("'", "''")));
        servidor_.mensajes.clear();
        servidor_.sobres.clear();
        EXPECT_EQ(Ejecuta(), QList<int>{0}) << salida_.toStdString();
        ASSERT_EQ(servidor_.mensajes.size(), 1);
        QByteArray cabeceras;
        Partes(servidor_.mensajes[0], cabeceras);
        EXPECT_EQ(Cabecera(cabeceras, "From").toStdString(), c.from.toStdString());
        EXPECT_EQ(Cabecera(cabeceras, "To").toStdString(), c.to.toStdString());
        EXPECT_EQ(servidor_.sobres.value(0).toStdString(), c.sobre.toStdString());
        EXPECT_EQ(servidor_.sobres.size(), 1);
    }
}

// A long accented name or subject goes in several encoded words, on lines of
// at most 76 characters, each one whole characters, that together give the
// text.
TEST_F(Corvinel, LongAccentedHeadersGoInShortEncodedWords) {
    const QString nombre = QString::fromUtf8("Taller de reparación y mantenimiento del automóvil Hermanos Núñez, S.L.");
    const QString asunto = QString(40, u'a') + QString::fromUtf8("😀 presupuesto nº 7 – ") + QString(30, QChar(0xE9));
    Remitente(nombre);
    Sql("INSERT INTO EMails (Destinatario, Asunto, Texto, Adjunto, FEnvio) VALUES ('ana@correo.es', '" + asunto +
        "', 'x', '', '0')");
    EXPECT_EQ(Ejecuta(), QList<int>{0}) << salida_.toStdString();
    ASSERT_EQ(servidor_.mensajes.size(), 1);
    QByteArray cabeceras;
    Partes(servidor_.mensajes[0], cabeceras);
    for (const auto& [campo, esperado] : {std::pair<QByteArray, QString>{"From", nombre}, {"Subject", asunto}}) {
        SCOPED_TRACE(campo.constData());
        const QByteArray valor = Cabecera(cabeceras, campo);
        const QList<QByteArray> palabras = Codificadas(valor);
        EXPECT_GT(palabras.size(), 1) << valor.constData();
        QString unidas;
        for (const QByteArray& p : palabras) {
            EXPECT_LE(p.size(), 75) << p.constData();
            const QByteArray bytes = QByteArray::fromBase64(p.mid(10, p.size() - 12));
            EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes) << "a character split between words";
            unidas += QString::fromUtf8(bytes);
        }
        // Blanks between encoded words are not part of the text (RFC 2047).
        EXPECT_EQ(unidas, esperado);
    }
    // A line holding encoded words is at most 76 characters long.
    for (const QByteArray& l : cabeceras.split('\n'))
        if (l.contains("=?")) EXPECT_LE(l.trimmed().size() + (l.startsWith(' ') ? 1 : 0), 76) << l.constData();
}

// The Date header carries the numeric offset from UTC (RFC 5322) and the
// English names, whatever the zone and the language of the workstation.
TEST_F(Corvinel, TheDateCarriesTheNumericOffsetInEnglish) {
    const struct {
        const char* zona;
        const char* desfase;
        int segundos;
    } casos[] = {{"XST-5:45", "+0545", 20700}, {"YST3:30", "-0330", -12600}, {"UTC0", "+0000", 0}};
    entorno_.insert("LC_ALL", "es_ES.UTF-8");
    entorno_.insert("LANG", "es_ES.UTF-8");
    const QRegularExpression forma(
        "^(Mon|Tue|Wed|Thu|Fri|Sat|Sun), \\d{2} (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \\d{4} "
        "\\d{2}:\\d{2}:\\d{2} [+-]\\d{4}$");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.zona);
        entorno_.insert("TZ", c.zona);
        Sql("DELETE FROM EMails");
        Sql("INSERT INTO EMails (Destinatario, Asunto, Texto, Adjunto, FEnvio) VALUES ('ana@correo.es', 'A', 'x', '', '0')");
        servidor_.mensajes.clear();
        EXPECT_EQ(Ejecuta(), QList<int>{0}) << salida_.toStdString();
        ASSERT_EQ(servidor_.mensajes.size(), 1);
        QByteArray cabeceras;
        Partes(servidor_.mensajes[0], cabeceras);
        const QString fecha = QString::fromLatin1(Cabecera(cabeceras, "Date"));
        EXPECT_TRUE(forma.match(fecha).hasMatch()) << fecha.toStdString();
        EXPECT_TRUE(fecha.endsWith(QLatin1String(c.desfase))) << fecha.toStdString();
        const QDateTime leida = QDateTime::fromString(fecha, Qt::RFC2822Date);
        ASSERT_TRUE(leida.isValid()) << fecha.toStdString();
        EXPECT_EQ(leida.offsetFromUtc(), c.segundos);
        EXPECT_LT(qAbs(leida.secsTo(QDateTime::currentDateTimeUtc())), 120) << fecha.toStdString();
    }
}

// A refusal keeps the message with its reason and its tries: a temporary one
// (4xx, a file that cannot be read) is tried again at the next run; one for
// good (5xx) is held until the user sends it again.
TEST_F(Corvinel, ARefusedMessageKeepsItsReasonAndTriesAndAPermanentRefusalIsHeld) {
    const struct {
        const char* destinatario;
        QByteArray respuesta;   // to its RCPT TO
        const char* motivo;     // in its reason
        bool retenido;
    } casos[] = {
        {"lleno@correo.es", "452 Buzón lleno", "452 Buzón lleno", false},
        {"nadie@correo.es", "550 No existe", "550 No existe", true},
        {"bloqueado@correo.es", "554 Rechazado", "554 Rechazado", true},
        // A login the server asks for is the account's matter, not the message's.
        {"cuenta@correo.es", "530 Autenticación necesaria", "530 Autenticación necesaria", false},
    };
    for (const auto& c : casos)
        Sql(QString("INSERT INTO EMails (Destinatario, Asunto, Texto, Adjunto, FEnvio) VALUES ('%1', 'A', 'x', '', '0')")
                .arg(c.destinatario));
    Sql("INSERT INTO EMails (Destinatario, Asunto, Texto, Adjunto, FEnvio) VALUES ('ana@correo.es', 'B', 'x', '" +
        PathOf("no existe.pdf") + "', '0')");
    // One run per message, the others set aside meanwhile.
    auto solo = [&](const QString& destinatario) {
        Sql(QString("UPDATE EMails SET FEnvio = 'X' WHERE Destinatario <> '%1' AND FEnvio = '0'").arg(destinatario));
        const QList<int> codigos = Ejecuta();
        Sql("UPDATE EMails SET FEnvio = '0' WHERE FEnvio = 'X'");
        return codigos;
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.destinatario);
        servidor_.rcpt = c.respuesta;
        EXPECT_EQ(solo(c.destinatario), QList<int>{1});
        const Estado e = EstadoDe(c.destinatario);
        EXPECT_EQ(e.fenvio, "0");
        EXPECT_EQ(e.intentos, 1);
        EXPECT_TRUE(e.motivo.contains(c.motivo)) << e.motivo.toStdString();
        EXPECT_EQ(e.retenido, c.retenido);
    }
    servidor_.rcpt.clear();
    EXPECT_EQ(solo("ana@correo.es"), QList<int>{1});
    const Estado adjunto = EstadoDe("ana@correo.es");
    EXPECT_TRUE(adjunto.motivo.contains("no se puede leer el fichero adjunto")) << adjunto.motivo.toStdString();
    EXPECT_FALSE(adjunto.retenido);
    EXPECT_TRUE(servidor_.mensajes.isEmpty());

    // The next run, with the server taking everything, sends what was
    // refused for now and leaves the held ones alone.
    Sql("UPDATE EMails SET Adjunto = '' WHERE Asunto = 'B'");
    servidor_.sobres.clear();
    EXPECT_EQ(Ejecuta(), QList<int>{0}) << salida_.toStdString();
    EXPECT_EQ(servidor_.sobres.size(), 3);
    EXPECT_FALSE(servidor_.sobres.contains("<nadie@correo.es>"));
    const QString hoy = QDate::currentDate().toString("yyyyMMdd");
    EXPECT_EQ(EstadoDe("lleno@correo.es").fenvio, hoy);
    EXPECT_EQ(EstadoDe("lleno@correo.es").intentos, 2);
    EXPECT_TRUE(EstadoDe("lleno@correo.es").motivo.isEmpty());
    EXPECT_EQ(EstadoDe("nadie@correo.es").fenvio, "0");
    EXPECT_EQ(EstadoDe("nadie@correo.es").intentos, 1);
    // Sent again by the user, a held message is tried once more.
    EXPECT_TRUE(frmEmail().Vuelve_A_Enviar(IdDe("nadie@correo.es")));
    EXPECT_FALSE(EstadoDe("nadie@correo.es").retenido);
    EXPECT_FALSE(frmEmail().Vuelve_A_Enviar(IdDe("lleno@correo.es"))) << "one already sent stays as it is";
    EXPECT_EQ(Ejecuta(), QList<int>{0}) << salida_.toStdString();
    EXPECT_EQ(EstadoDe("nadie@correo.es").fenvio, hoy);
    EXPECT_EQ(EstadoDe("nadie@correo.es").intentos, 2);
}

// A connection cut while the message goes leaves it for the next run; one
// cut after the final dot, before the server's reply, may have left it
// delivered: possibly sent, never sent again by itself.
TEST_F(Corvinel, ADroppedConnectionLeavesTheMessageForTheNextRunUnlessItCameWhole) {
    const QString hoy = QDate::currentDate().toString("yyyyMMdd");
    servidor_.cortaEnDatos = true;
    Sql("INSERT INTO EMails (Destinatario, Asunto, Texto, Adjunto, FEnvio) VALUES ('ana@correo.es', 'A', 'x', '', '0')");
    EXPECT_EQ(Ejecuta(), QList<int>{1});
    Estado e = EstadoDe("ana@correo.es");
    EXPECT_EQ(e.fenvio, "0");
    EXPECT_EQ(e.intentos, 1);
    EXPECT_FALSE(e.retenido);
    EXPECT_FALSE(e.motivo.isEmpty());
    servidor_.cortaEnDatos = false;
    EXPECT_EQ(Ejecuta(), QList<int>{0});
    EXPECT_EQ(EstadoDe("ana@correo.es").fenvio, hoy);

    servidor_.corta = true;
    Sql("INSERT INTO EMails (Destinatario, Asunto, Texto, Adjunto, FEnvio) VALUES ('luis@correo.es', 'B', 'x', '', '0')");
    EXPECT_EQ(Ejecuta(), QList<int>{1});
    e = EstadoDe("luis@correo.es");
    EXPECT_EQ(e.fenvio, "D" + hoy);
    EXPECT_TRUE(e.retenido);
    EXPECT_TRUE(e.motivo.contains("cortó la conexión sin confirmar")) << e.motivo.toStdString();
    EXPECT_TRUE(e.motivo.contains("Puede que se haya enviado")) << e.motivo.toStdString();
    // Two more runs against a server that would take it: it does not go again.
    servidor_.corta = false;
    const qsizetype llegados = servidor_.mensajes.size();
    EXPECT_EQ(Ejecuta(), QList<int>{0});
    EXPECT_EQ(Ejecuta(), QList<int>{0});
    EXPECT_EQ(servidor_.mensajes.size(), llegados);
    EXPECT_EQ(EstadoDe("luis@correo.es").fenvio, "D" + hoy);
}

// A document's PDF for e-mail is written to the temporary folder, which may
// be cleaned before the sender runs: the queue keeps its own copy in the data
// folder until the message went. A file that is not there is said when the
// message is queued, not at every run of the sender.
TEST_F(Corvinel, AnAttachmentOfTheTemporaryFolderWaitsWithTheQueueUntilSent) {
    QTemporaryDir temporal;
    ASSERT_TRUE(temporal.isValid());
    print::SetPdfFolder(temporal.path());
    const QString pdf = temporal.filePath("Factura 7.pdf");
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 factura siete");
    }
    ASSERT_TRUE(frmEmail().Manda_Mail("ana@correo.es", "Factura 7", "x", pdf));
    print::SetPdfFolder(QString());
    QFile::remove(pdf);   // the temporary folder cleaned meanwhile
    QString adjunto;
    {
        db::Database base = db::Database::Open(PathOf("EMails.mdb"));
        adjunto = base.Scalar("SELECT Adjunto FROM EMails").toString();
        base.Close();
    }
    EXPECT_TRUE(QDir::fromNativeSeparators(adjunto).startsWith("EMails_Adjuntos/")) << adjunto.toStdString();
    EXPECT_TRUE(adjunto.endsWith("Factura 7.pdf"));
    const QString copia = PathOf(QDir::fromNativeSeparators(adjunto));
    ASSERT_TRUE(QFileInfo(copia).isFile());

    EXPECT_EQ(Ejecuta(), QList<int>{0}) << salida_.toStdString();
    ASSERT_EQ(servidor_.mensajes.size(), 1);
    QByteArray cabeceras;
    const QList<Parte> partes = Partes(servidor_.mensajes[0], cabeceras);
    ASSERT_EQ(partes.size(), 2);
    EXPECT_TRUE(partes[1].cabeceras.contains("filename=\"Factura 7.pdf\"")) << partes[1].cabeceras.constData();
    EXPECT_EQ(partes[1].cuerpo, QByteArray("%PDF-1.4 factura siete"));
    EXPECT_EQ(EstadoDe("ana@correo.es").fenvio, QDate::currentDate().toString("yyyyMMdd"));
    EXPECT_FALSE(QFileInfo::exists(copia)) << "removed once sent";
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(copia).absolutePath()));

    // A file that is not there: said, nothing queued.
    ui::Dialogs::ClearShown();
    EXPECT_FALSE(frmEmail().Manda_Mail("luis@correo.es", "Otra", "x", temporal.filePath("no.pdf")));
    EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith("No se encuentra el fichero adjunto"))
        << ui::Dialogs::LastPrompt().toStdString();
    db::Database base = db::Database::Open(PathOf("EMails.mdb"));
    EXPECT_EQ(base.Scalar("SELECT COUNT(*) FROM EMails").toInt(), 1);
    base.Close();
}

// A server that asks for a login but cannot encrypt never gets the
// password: the message stays, saying why, and the run stops there.
TEST_F(Corvinel, ThePasswordNeverGoesOverAPlainConnection) {
    servidor_.auth = true;
    for (const char* d : {"ana@correo.es", "luis@correo.es"})
        Sql(QString("INSERT INTO EMails (Destinatario, Asunto, Texto, Adjunto, FEnvio) VALUES ('%1', 'A', 'x', '', '0')").arg(d));
    EXPECT_EQ(Ejecuta(), QList<int>{1});
    EXPECT_TRUE(servidor_.credenciales.isEmpty()) << servidor_.credenciales.join(",").toStdString();
    EXPECT_TRUE(servidor_.sobres.isEmpty());
    EXPECT_TRUE(servidor_.mensajes.isEmpty());
    const Estado e = EstadoDe("ana@correo.es");
    EXPECT_EQ(e.fenvio, "0");
    EXPECT_FALSE(e.retenido);
    EXPECT_TRUE(e.motivo.contains("no ofrece una conexión cifrada")) << e.motivo.toStdString();
    EXPECT_EQ(EstadoDe("luis@correo.es").intentos, 0) << "the run stops at the account's failure";
    EXPECT_TRUE(salida_.contains("no se envía sin cifrar")) << salida_.toStdString();
}

// A subject or a name that looks like encoded words goes encoded itself, so
// the reader sees it as it was written.
TEST_F(Corvinel, TextThatLooksEncodedIsEncodedItself) {
    const QString asunto = "=?utf-8?q?no_es_codificado?= literal";
    Remitente("=?iso-8859-1?q?Taller?=");
    Sql("INSERT INTO EMails (Destinatario, Asunto, Texto, Adjunto, FEnvio) VALUES ('=?utf-8?q?Ana?= <ana@correo.es>', '" +
        asunto + "', 'x', '', '0')");
    EXPECT_EQ(Ejecuta(), QList<int>{0}) << salida_.toStdString();
    ASSERT_EQ(servidor_.mensajes.size(), 1);
    QByteArray cabeceras;
    Partes(servidor_.mensajes[0], cabeceras);
    for (const auto& [campo, esperado] : {std::pair<QByteArray, QString>{"Subject", asunto},
                                          {"From", "=?iso-8859-1?q?Taller?= <yo@taller.es>"},
                                          {"To", "=?utf-8?q?Ana?= <ana@correo.es>"}}) {
        SCOPED_TRACE(campo.constData());
        const QByteArray valor = Cabecera(cabeceras, campo);
        EXPECT_FALSE(valor.contains("=?utf-8?q?") || valor.contains("=?iso-8859-1?q?")) << valor.constData();
        EXPECT_EQ(Palabra(cabeceras, campo), esperado);
    }
}

TEST_F(Corvinel, TwoSendersStartedTogetherSendEachMessageOnce) {
    for (int i = 1; i <= 6; ++i)
        Sql(QString("INSERT INTO EMails (Destinatario, Asunto, Texto, Adjunto, FEnvio) VALUES "
                    "('c%1@correo.es', 'Mensaje %1', 'x', '', '0')").arg(i));
    // A claim of a sender that stopped long ago is taken again.
    Sql("INSERT INTO EMails (Destinatario, Asunto, Texto, Adjunto, FEnvio) VALUES ('c7@correo.es', 'Mensaje 7', "
        "'x', '', 'P1000000000')");
    EXPECT_EQ(Ejecuta(2), QList<int>({0, 0})) << salida_.toStdString();
    QStringList asuntos;
    for (const QByteArray& m : servidor_.mensajes) {
        QByteArray cabeceras;
        Partes(m, cabeceras);
        asuntos << Palabra(cabeceras, "Subject");
    }
    asuntos.sort();
    EXPECT_EQ(asuntos, QStringList({"Mensaje 1", "Mensaje 2", "Mensaje 3", "Mensaje 4", "Mensaje 5", "Mensaje 6",
                                    "Mensaje 7"}));
    EXPECT_EQ(Envios(), QStringList(7, QDate::currentDate().toString("yyyyMMdd")));
}

// A queue made by an earlier version (the table alone) is sent all the same,
// and gets the columns of the tries, its rows kept, wherever the program next
// opens it (the composer, the history and the upgrade pass share the
// catch-up).
TEST_F(Corvinel, AQueueOfAnEarlierVersionIsSentAndCatchesUp) {
    ASSERT_TRUE(QFile::remove(PathOf("EMails.mdb")));
    ASSERT_TRUE(db::CreateComplete(PathOf("EMails.mdb"),
                                   [](db::Database& b) { return b.Execute(esquema::Creacion_EMails()); }));
    Sql("INSERT INTO EMails (Destinatario, Asunto, Texto, Adjunto, FEnvio) VALUES ('ana@correo.es', 'A', 'x', '', '0')");
    Sql("INSERT INTO EMails (Destinatario, Asunto, Texto, Adjunto, FEnvio) VALUES ('luis@correo.es', 'B', 'x', '', '20250101')");
    EXPECT_EQ(Ejecuta(), QList<int>{0}) << salida_.toStdString();
    EXPECT_EQ(Envios(), QStringList({QDate::currentDate().toString("yyyyMMdd"), "20250101"}));
    {
        db::Database d = db::Database::Open(PathOf("EMails.mdb"));
        EXPECT_FALSE(d.FieldExists("EMails", "Intentos"));
        d.Close();
    }
    // The upgrade pass's catch-up of the side files.
    EXPECT_TRUE(Pone_Al_Dia_Apartes().isEmpty());
    db::Database d = db::Database::Open(PathOf("EMails.mdb"));
    for (const char* c : {"Intentos", "Motivo", "FIntento", "Retenido"}) EXPECT_TRUE(d.FieldExists("EMails", c)) << c;
    EXPECT_EQ(d.Scalar("PRAGMA user_version").toInt(), Version_EMails());
    EXPECT_EQ(d.Scalar("SELECT COUNT(*) FROM EMails").toInt(), 2);
    d.Close();
}

// Several recipients in one box, apart with ";" or ",", are each one a
// recipient of the envelope and of the To header; a comma in a name stays in
// the name, and an address typed twice goes once.
TEST_F(Corvinel, SeveralRecipientsInOneBoxGoEachToTheEnvelope) {
    const struct {
        const char* destinatario;
        QList<QByteArray> sobres;
        QByteArray to;
    } casos[] = {
        {"ana@correo.es; luis@correo.es", {"<ana@correo.es>", "<luis@correo.es>"}, "<ana@correo.es>, <luis@correo.es>"},
        {"Ruiz, Ana <ana@correo.es>,\"Perez; Luis\" <luis@correo.es>;", {"<ana@correo.es>", "<luis@correo.es>"},
         "\"Ruiz, Ana\" <ana@correo.es>, \"Perez; Luis\" <luis@correo.es>"},
        {"ana@correo.es , Ana <ANA@correo.es>", {"<ana@correo.es>"}, "<ana@correo.es>, Ana <ANA@correo.es>"},
        // Apart only by blanks: two recipients, not one.
        {"ana@correo.es luis@correo.es", {"<ana@correo.es>", "<luis@correo.es>"}, "<ana@correo.es>, <luis@correo.es>"},
        {"ana@correo.es   luis@correo.es;pepe@correo.es", {"<ana@correo.es>", "<luis@correo.es>", "<pepe@correo.es>"},
         "<ana@correo.es>, <luis@correo.es>, <pepe@correo.es>"},
        {"Ana Ruiz <ana@correo.es>", {"<ana@correo.es>"}, "Ana Ruiz <ana@correo.es>"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.destinatario);
        Sql("DELETE FROM EMails");
        Sql(QStringLiteral("INSERT INTO EMails (Destinatario, Asunto, Texto, Adjunto, FEnvio) VALUES ('%1', 'A', 'x', '', '0')")
                .arg(QString::fromUtf8(c.destinatario)));
        servidor_.mensajes.clear();
        servidor_.sobres.clear();
        EXPECT_EQ(Ejecuta(), QList<int>{0}) << salida_.toStdString();
        ASSERT_EQ(servidor_.mensajes.size(), 1);
        EXPECT_EQ(servidor_.sobres, c.sobres);
        QByteArray cabeceras;
        Partes(servidor_.mensajes[0], cabeceras);
        EXPECT_EQ(Cabecera(cabeceras, "To").toStdString(), c.to.toStdString());
    }
    // One recipient refused: the message goes to none (sent again later, it
    // would reach the others twice), saying which one.
    servidor_.rcptDe.insert("<luis@correo.es>", "550 No existe");
    Sql("DELETE FROM EMails");
    Sql("INSERT INTO EMails (Destinatario, Asunto, Texto, Adjunto, FEnvio) VALUES ('ana@correo.es; luis@correo.es', "
        "'A', 'x', '', '0')");
    servidor_.mensajes.clear();
    EXPECT_EQ(Ejecuta(), QList<int>{1});
    EXPECT_TRUE(servidor_.mensajes.isEmpty());
    const Estado e = EstadoDe("ana@correo.es; luis@correo.es");
    EXPECT_EQ(e.fenvio, "0");
    EXPECT_TRUE(e.retenido);
    EXPECT_TRUE(e.motivo.startsWith("luis@correo.es: el servidor respondió: 550 No existe")) << e.motivo.toStdString();
}

// A recipients' text that does not split into addresses would reach the
// server as one malformed recipient: it does not go, and the queue says
// which part could not be read.
TEST_F(Corvinel, ARecipientsTextThatDoesNotSplitIntoAddressesIsHeldNamingThePart) {
    const struct {
        const char* destinatario;
        const char* parte;
    } casos[] = {
        {"Ana Pérez <ana@correo.es> luis@correo.es", "\"luis@correo.es\""},
        {"ana@correo.es luis", "\"luis\""},
        {"ana@correo.es; Luis Ruiz", "\"Luis Ruiz\""},
        {"Ana <ana@correo.es", "\"<ana@correo.es\""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.destinatario);
        Sql("DELETE FROM EMails");
        Sql(QStringLiteral("INSERT INTO EMails (Destinatario, Asunto, Texto, Adjunto, FEnvio) VALUES ('%1', 'A', 'x', '', '0')")
                .arg(QString::fromUtf8(c.destinatario)));
        servidor_.mensajes.clear();
        servidor_.sobres.clear();
        EXPECT_EQ(Ejecuta(), QList<int>{1}) << salida_.toStdString();
        EXPECT_TRUE(servidor_.sobres.isEmpty());
        const Estado e = EstadoDe(QString::fromUtf8(c.destinatario));
        EXPECT_EQ(e.fenvio, "0");
        EXPECT_TRUE(e.retenido);
        EXPECT_TRUE(e.motivo.contains(QString::fromUtf8(c.parte))) << e.motivo.toStdString();
    }
}

// A server given by its IPv6 address goes in brackets, with its port after
// them, and is reached.
TEST_F(Corvinel, AServerGivenByItsIPv6AddressInBracketsIsReached) {
    ServidorPrueba seis;
    if (!seis.Escucha(QHostAddress::LocalHostIPv6)) GTEST_SKIP() << "this machine has no IPv6 loopback";
    {
        const QString servidor = "[::1]:" + QString::number(seis.Puerto());
        ASSERT_TRUE(files::WriteLines(PathOf("ConfMail.ini"),
                                      {servidor, "taller", "clave secreta", "yo@taller.es", "Talleres Muñoz"}));
        Sql("DELETE FROM EMails");
        Sql("INSERT INTO EMails (Destinatario, Asunto, Texto, Adjunto, FEnvio) VALUES ('ana@correo.es', 'A', 'x', '', '0')");
        seis.mensajes.clear();
        EXPECT_EQ(Ejecuta(), QList<int>{0}) << salida_.toStdString();
        EXPECT_EQ(seis.mensajes.size(), 1) << EstadoDe("ana@correo.es").motivo.toStdString();
        EXPECT_EQ(EstadoDe("ana@correo.es").fenvio, QDate::currentDate().toString("yyyyMMdd"));
    }
}

// The final dot's reply has a wait of its own, longer than the commands':
// a server that takes longer than the commands' wait to confirm still gets
// its message marked sent. One that does not confirm in time may have
// delivered it: the message is marked as possibly sent, the next run leaves
// it alone, and it goes again only when the user sends it again.
TEST_F(Corvinel, AMessageTheServerIsSlowToConfirmIsNeverSentTwiceByItself) {
    const QString hoy = QDate::currentDate().toString("yyyyMMdd");
    entorno_.insert("GARVENDO_CORVINEL_ESPERA", "2");
    servidor_.demora = 4000;
    entorno_.insert("GARVENDO_CORVINEL_ESPERA_FINAL", "8");
    Sql("INSERT INTO EMails (Destinatario, Asunto, Texto, Adjunto, FEnvio) VALUES ('ana@correo.es', 'A', 'x', '', '0')");
    EXPECT_EQ(Ejecuta(), QList<int>{0}) << salida_.toStdString();
    EXPECT_EQ(servidor_.mensajes.size(), 1);
    EXPECT_EQ(EstadoDe("ana@correo.es").fenvio, hoy);

    entorno_.insert("GARVENDO_CORVINEL_ESPERA_FINAL", "1");
    Sql("INSERT INTO EMails (Destinatario, Asunto, Texto, Adjunto, FEnvio) VALUES ('luis@correo.es', 'B', 'x', '', '0')");
    EXPECT_EQ(Ejecuta(), QList<int>{1});
    ASSERT_EQ(servidor_.mensajes.size(), 2) << "the server has it";
    Estado e = EstadoDe("luis@correo.es");
    EXPECT_EQ(e.fenvio, "D" + hoy);
    EXPECT_TRUE(e.retenido);
    EXPECT_EQ(e.intentos, 1);
    EXPECT_TRUE(e.motivo.contains("no confirmó en 1 segundo")) << e.motivo.toStdString();
    EXPECT_TRUE(e.motivo.contains("Puede que se haya enviado")) << e.motivo.toStdString();

    servidor_.demora = 0;
    EXPECT_EQ(Ejecuta(), QList<int>{0}) << salida_.toStdString();
    EXPECT_EQ(servidor_.mensajes.size(), 2) << "not sent again by itself";
    EXPECT_EQ(EstadoDe("luis@correo.es").fenvio, "D" + hoy);

    // Sent again by the user, it goes.
    EXPECT_TRUE(frmEmail().Vuelve_A_Enviar(IdDe("luis@correo.es")));
    EXPECT_EQ(Ejecuta(), QList<int>{0}) << salida_.toStdString();
    EXPECT_EQ(servidor_.mensajes.size(), 3);
    e = EstadoDe("luis@correo.es");
    EXPECT_EQ(e.fenvio, hoy);
    EXPECT_FALSE(e.retenido);
}

// A message the server took but the queue could not mark as sent is said,
// not reported sent, and is never sent again by itself: the next run finds
// its claim and marks it as possibly sent, as it does for a sender that
// stopped while the server confirmed it.
TEST_F(Corvinel, ASentMessageThatCannotBeMarkedIsSaidAndNotSentAgain) {
    Sql("INSERT INTO EMails (Destinatario, Asunto, Texto, Adjunto, FEnvio) VALUES ('ana@correo.es', 'A', 'x', '', '0')");
    Sql("INSERT INTO EMails (Destinatario, Asunto, Texto, Adjunto, FEnvio) VALUES ('luis@correo.es', 'B', 'x', '', '0')");
    Sql("CREATE TRIGGER lleno BEFORE UPDATE ON EMails WHEN NEW.FEnvio GLOB '2*' BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    EXPECT_EQ(Ejecuta(), QList<int>{1});
    EXPECT_EQ(servidor_.mensajes.size(), 1) << "the run stops at a queue it cannot mark";
    EXPECT_FALSE(salida_.contains("Enviado el mensaje")) << salida_.toStdString();
    EXPECT_TRUE(salida_.contains("no se ha podido anotar como enviado")) << salida_.toStdString();
    EXPECT_TRUE(salida_.contains("disco lleno")) << salida_.toStdString();
    EXPECT_TRUE(EstadoDe("ana@correo.es").fenvio.startsWith("F")) << EstadoDe("ana@correo.es").fenvio.toStdString();
    EXPECT_EQ(EstadoDe("luis@correo.es").fenvio, "0");

    Sql("DROP TRIGGER lleno");
    // While its sender could still be marking it, it stays as it is.
    EXPECT_EQ(Ejecuta(), QList<int>{0}) << salida_.toStdString();
    EXPECT_EQ(servidor_.mensajes.size(), 2) << "only luis's";
    EXPECT_TRUE(EstadoDe("ana@correo.es").fenvio.startsWith("F"));
    // Long after, it is possibly sent.
    Sql("UPDATE EMails SET FEnvio = 'F1000000000' WHERE Destinatario = 'ana@correo.es'");
    EXPECT_EQ(Ejecuta(), QList<int>{0}) << salida_.toStdString();
    EXPECT_EQ(servidor_.mensajes.size(), 2);
    const Estado e = EstadoDe("ana@correo.es");
    EXPECT_EQ(e.fenvio, "D" + QDate::currentDate().toString("yyyyMMdd"));
    EXPECT_TRUE(e.retenido);
    EXPECT_TRUE(e.motivo.contains("Puede que se haya enviado")) << e.motivo.toStdString();
}

// A failed encryption says why in Spanish, not in the toolkit's English.
TEST_F(Corvinel, AFailedEncryptionSaysWhyInSpanish) {
    servidor_.tlsRoto = true;
    Sql("INSERT INTO EMails (Destinatario, Asunto, Texto, Adjunto, FEnvio) VALUES ('ana@correo.es', 'A', 'x', '', '0')");
    EXPECT_EQ(Ejecuta(), QList<int>{1});
    const Estado e = EstadoDe("ana@correo.es");
    EXPECT_EQ(e.fenvio, "0");
    EXPECT_TRUE(e.motivo.startsWith("no se pudo cifrar la conexión (")) << e.motivo.toStdString();
    for (const char* ingles : {"handshake", "SSL", "error", "routines", "wrong", "version"})
        EXPECT_FALSE(e.motivo.contains(ingles, Qt::CaseInsensitive)) << ingles << ": " << e.motivo.toStdString();
}

TEST_F(Corvinel, WithoutSettingsNothingIsTaken) {
    QFile::remove(PathOf("ConfMail.ini"));
    Sql("INSERT INTO EMails (Destinatario, Asunto, Texto, Adjunto, FEnvio) VALUES ('ana@correo.es', 'A', 'x', '', '0')");
    EXPECT_EQ(Ejecuta(), QList<int>{1});
    EXPECT_EQ(Envios(), QStringList{"0"});
    EXPECT_TRUE(salida_.contains("Aún no se configuró el e-mail")) << salida_.toStdString();
}

}  // namespace
