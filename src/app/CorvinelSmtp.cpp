#include "CorvinelSmtp.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QLocale>
#include <QSslSocket>
#include <QUuid>

namespace corvinel {

namespace {

// A header word in UTF-8 when it is not plain ASCII (RFC 2047).
QByteArray SmtpPalabra(const QString& texto) {
    bool ascii = true;
    for (const QChar c : texto)
        if (c.unicode() > 126 || c.unicode() < 32) ascii = false;
    if (ascii) return texto.toLatin1();
    return "=?UTF-8?B?" + texto.toUtf8().toBase64() + "?=";
}

// Base64 in lines of 76 characters.
QByteArray SmtpBase64(const QByteArray& datos) {
    const QByteArray b = datos.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < b.size(); i += 76) out += b.mid(i, 76) + "\r\n";
    return out;
}

// A header value may not carry line breaks (they would start headers of
// their own).
QString SmtpLinea(QString s) {
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s.trimmed();
}

class Sesion {
public:
    explicit Sesion(int espera) : espera_(espera) {}

    bool Conecta(const QString& host, quint16 puerto, bool tls) {
        if (tls) {
            s_.connectToHostEncrypted(host, puerto);
            if (!s_.waitForEncrypted(espera_)) return Falla(QStringLiteral("no se pudo abrir la conexión segura"));
        } else {
            s_.connectToHost(host, puerto);
            if (!s_.waitForConnected(espera_)) return Falla(QStringLiteral("no se pudo conectar con el servidor"));
        }
        return Espera(220);
    }
    // Sends a command and waits for the reply code.
    bool Orden(const QByteArray& linea, int codigo) {
        s_.write(linea + "\r\n");
        if (!s_.waitForBytesWritten(espera_) && s_.bytesToWrite() > 0)
            return Falla(QStringLiteral("el servidor no recibe los datos"));
        return Espera(codigo);
    }
    bool Datos(const QByteArray& cuerpo) {
        s_.write(cuerpo);
        while (s_.bytesToWrite() > 0)
            if (!s_.waitForBytesWritten(espera_)) return Falla(QStringLiteral("el servidor no recibe los datos"));
        return true;
    }
    bool Cifra() {
        s_.startClientEncryption();
        if (!s_.waitForEncrypted(espera_)) return Falla(QStringLiteral("no se pudo cifrar la conexión"));
        return true;
    }
    void Cierra() {
        if (s_.state() == QAbstractSocket::ConnectedState) {
            s_.write("QUIT\r\n");
            s_.waitForBytesWritten(2000);
            s_.disconnectFromHost();
        }
    }
    const QStringList& Lineas() const { return lineas_; }
    const QString& Error() const { return error_; }

private:
    bool Falla(const QString& que) {
        error_ = que;
        const QString detalle = s_.errorString();
        if (s_.error() != QAbstractSocket::UnknownSocketError && !detalle.isEmpty()) error_ += QStringLiteral(" (") + detalle + u')';
        return false;
    }
    // Reads one reply (its continuation lines too) and checks its code.
    bool Espera(int codigo) {
        lineas_.clear();
        for (;;) {
            while (!s_.canReadLine())
                if (!s_.waitForReadyRead(espera_)) return Falla(QStringLiteral("el servidor no responde"));
            const QString linea = QString::fromUtf8(s_.readLine()).trimmed();
            lineas_ << linea;
            if (linea.size() < 4 || linea.at(3) != u'-') {
                if (linea.left(3).toInt() == codigo) return true;
                error_ = QStringLiteral("el servidor respondió: ") + linea;
                return false;
            }
        }
    }

    QSslSocket s_;
    int espera_;
    QStringList lineas_;
    QString error_;
};

}  // namespace

bool Compone(const Cuenta& cuenta, const Mensaje& mensaje, QByteArray& salida, QString& error) {
    QList<QPair<QString, QByteArray>> partes;
    for (const QString& ruta : mensaje.adjuntos) {
        if (ruta.trimmed().isEmpty()) continue;
        QFile f(ruta.trimmed());
        if (!f.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("no se puede leer el fichero adjunto %1").arg(ruta.trimmed());
            return false;
        }
        partes.append({QFileInfo(ruta.trimmed()).fileName(), f.readAll()});
    }
    const QString nombre = SmtpLinea(cuenta.nombre);
    const QString direccion = SmtpLinea(cuenta.direccion);
    QByteArray m;
    m += "From: " + (nombre.isEmpty() ? QByteArray() : SmtpPalabra(nombre) + " ") + "<" + direccion.toUtf8() + ">\r\n";
    m += "To: <" + SmtpLinea(mensaje.destinatario).toUtf8() + ">\r\n";
    m += "Subject: " + SmtpPalabra(SmtpLinea(mensaje.asunto)) + "\r\n";
    m += "Date: " + QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss t")).toLatin1() + "\r\n";
    const QString dominio = direccion.contains(u'@') ? direccion.section(u'@', 1) : QStringLiteral("localhost");
    m += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@" + dominio.toUtf8() + ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    QString texto = mensaje.texto;
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QByteArray cuerpo = "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                              SmtpBase64(texto.toUtf8());
    if (partes.isEmpty()) {
        m += cuerpo;
    } else {
        const QByteArray limite = "=_corvinel_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
        m += "Content-Type: multipart/mixed; boundary=\"" + limite + "\"\r\n\r\n";
        m += "--" + limite + "\r\n" + cuerpo;
        for (const auto& [fichero, datos] : partes) {
            const QByteArray n = SmtpPalabra(SmtpLinea(fichero)).replace('"', "'");
            m += "--" + limite + "\r\n";
            m += "Content-Type: application/octet-stream; name=\"" + n + "\"\r\n";
            m += "Content-Transfer-Encoding: base64\r\n";
            m += "Content-Disposition: attachment; filename=\"" + n + "\"\r\n\r\n";
            m += SmtpBase64(datos);
        }
        m += "--" + limite + "--\r\n";
    }
    salida = m;
    return true;
}

bool Envia(const Cuenta& cuenta, const Mensaje& mensaje, QString& error, int esperaMs) {
    QByteArray datos;
    if (!Compone(cuenta, mensaje, datos, error)) return false;
    QString host = cuenta.servidor.trimmed();
    quint16 puerto = 25;
    const qsizetype dos = host.lastIndexOf(u':');
    if (dos > 0) {
        bool ok = false;
        const int p = host.mid(dos + 1).toInt(&ok);
        if (!ok || p <= 0 || p > 65535) {
            error = QStringLiteral("el servidor SMTP \"%1\" no es válido").arg(cuenta.servidor);
            return false;
        }
        puerto = quint16(p);
        host = host.left(dos);
    }
    if (host.isEmpty()) {
        error = QStringLiteral("no se indicó el servidor SMTP");
        return false;
    }
    Sesion s(esperaMs);
    const QByteArray yo = QHostInfo::localHostName().toUtf8().isEmpty() ? QByteArray("localhost")
                                                                         : QHostInfo::localHostName().toUtf8();
    auto termina = [&](bool ok) {
        if (!ok) error = s.Error();
        s.Cierra();
        return ok;
    };
    if (!s.Conecta(host, puerto, puerto == 465)) return termina(false);
    if (!s.Orden("EHLO " + yo, 250)) return termina(false);
    QStringList capacidades = s.Lineas();
    auto ofrece = [&capacidades](const QString& que) {
        for (const QString& l : capacidades)
            if (l.mid(4).startsWith(que, Qt::CaseInsensitive)) return true;
        return false;
    };
    if (puerto != 465 && ofrece(QStringLiteral("STARTTLS"))) {
        if (!s.Orden("STARTTLS", 220) || !s.Cifra() || !s.Orden("EHLO " + yo, 250)) return termina(false);
        capacidades = s.Lineas();
    }
    if (!cuenta.usuario.isEmpty()) {
        QString metodos;
        for (const QString& l : capacidades)
            if (l.mid(4).startsWith(QStringLiteral("AUTH"), Qt::CaseInsensitive)) metodos += l.mid(4).toUpper() + u' ';
        if (metodos.contains(QStringLiteral(" PLAIN"))) {
            const QByteArray plano = QByteArray(1, '\0') + cuenta.usuario.toUtf8() + QByteArray(1, '\0') + cuenta.clave.toUtf8();
            if (!s.Orden("AUTH PLAIN " + plano.toBase64(), 235)) return termina(false);
        } else if (metodos.contains(QStringLiteral(" LOGIN"))) {
            if (!s.Orden("AUTH LOGIN", 334) || !s.Orden(cuenta.usuario.toUtf8().toBase64(), 334) ||
                !s.Orden(cuenta.clave.toUtf8().toBase64(), 235))
                return termina(false);
        }
    }
    if (!s.Orden("MAIL FROM:<" + SmtpLinea(cuenta.direccion).toUtf8() + ">", 250)) return termina(false);
    if (!s.Orden("RCPT TO:<" + SmtpLinea(mensaje.destinatario).toUtf8() + ">", 250)) return termina(false);
    if (!s.Orden("DATA", 354)) return termina(false);
    // Every line of the message is base64 or a header: none starts with a
    // dot, so no dot needs doubling.
    if (!s.Datos(datos) || !s.Orden(".", 250)) return termina(false);
    return termina(true);
}

}  // namespace corvinel
