#include "CorvinelSmtp.h"

#include "common/Direcciones_Correo.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QSslError>
#include <QSslSocket>
#include <QUuid>

namespace corvinel {

namespace {

// Printable ASCII only: goes in a header as it is.
bool SmtpAscii(const QString& texto) {
    for (const QChar c : texto)
        if (c.unicode() > 126 || c.unicode() < 32) return false;
    return true;
}

// A text that a mail reader would take for encoded words ("=?...?=") goes
// encoded itself, so it reads as it was written.
bool SmtpTalCual(const QString& texto) { return SmtpAscii(texto) && !texto.contains(QStringLiteral("=?")); }

// A header word in UTF-8 when it is not plain ASCII (RFC 2047).
QByteArray SmtpPalabra(const QString& texto) {
    if (SmtpTalCual(texto)) return texto.toLatin1();
    return "=?UTF-8?B?" + texto.toUtf8().toBase64() + "?=";
}

// A header text in UTF-8 as encoded words (RFC 2047), one per folded line,
// none making its line longer than 76 characters; the first one starts at
// `columna` (after the header's name). A word ends before a space where it
// can (the space opens the next one), and a character is never split between
// two words.
QByteArray SmtpPalabras(const QString& texto, qsizetype columna) {
    // "=?UTF-8?B?" and "?=" take 12 characters; base64 gives 4 for 3 bytes.
    auto cabe = [](qsizetype col) { return qMax<qsizetype>(1, (76 - col - 12) / 4) * 3; };
    qsizetype maximo = cabe(columna);
    QByteArray out, trozo;
    auto cierra = [&](qsizetype hasta) {
        out += (out.isEmpty() ? QByteArray() : QByteArray("\r\n ")) + "=?UTF-8?B?" + trozo.left(hasta).toBase64() + "?=";
        trozo = trozo.mid(hasta);
        maximo = cabe(1);
    };
    for (qsizetype i = 0; i < texto.size();) {
        const qsizetype n = texto.at(i).isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QByteArray b = texto.mid(i, n).toUtf8();
        while (!trozo.isEmpty() && trozo.size() + b.size() > maximo) {
            const qsizetype espacio = trozo.lastIndexOf(' ');
            cierra(espacio > 0 ? espacio : trozo.size());
        }
        trozo += b;
        i += n;
    }
    if (!trozo.isEmpty()) cierra(trozo.size());
    return out;
}

// A display name as a header writes it (RFC 5322): plain words as they are,
// one with any other sign (comma, dot, quote, brackets...) as a quoted string
// with \ and " escaped, and one that is not ASCII as encoded words.
QByteArray SmtpNombre(const QString& nombre, qsizetype columna) {
    // A name holding "=?" goes encoded too: as it is, it would be read as
    // encoded words.
    if (!SmtpTalCual(nombre)) return SmtpPalabras(nombre, columna);
    // Letters, digits, spaces and the signs RFC 5322 lets an atom carry.
    static const QByteArray atomo = "!#$%&'*+-/=?^_`{|}~ ";
    bool palabras = true;
    for (const QChar c : nombre)
        if (!c.isLetterOrNumber() && !atomo.contains(char(c.unicode()))) palabras = false;
    if (palabras) return nombre.toLatin1();
    QByteArray out = "\"";
    for (const QChar c : nombre) {
        if (c == u'\\' || c == u'"') out += '\\';
        out += char(c.unicode());
    }
    return out + '"';
}

// "name <address>" as a header writes it, after `cabeza` (the header's name
// or a folded line's blank); the address goes on a folded line of its own
// when the name's last line would pass 76 characters.
QByteArray SmtpDireccion(const QByteArray& cabeza, const QString& nombre, const QString& direccion) {
    const QByteArray d = "<" + direccion.toUtf8() + ">";
    if (nombre.isEmpty()) return cabeza + d;
    const QByteArray n = cabeza + SmtpNombre(nombre, cabeza.size());
    const qsizetype corte = n.lastIndexOf("\r\n");
    const qsizetype ultima = corte < 0 ? n.size() : n.size() - corte - 2;
    return n + (ultima + 1 + d.size() > 76 ? "\r\n " : " ") + d;
}

// An address header line, "Campo: name <address>".
QByteArray SmtpCabeceraDireccion(const QByteArray& campo, const QString& nombre, const QString& direccion) {
    return SmtpDireccion(campo + ": ", nombre, direccion) + "\r\n";
}

// A recipient as typed: an address alone, or "Name <address>" (the name may
// come quoted). Gives the address for the envelope and the name, unquoted.
void SmtpDestinatario(const QString& texto, QString& nombre, QString& direccion) {
    nombre.clear();
    direccion = texto;
    const qsizetype abre = texto.lastIndexOf(u'<');
    if (abre < 0 || !texto.endsWith(u'>')) return;
    direccion = texto.mid(abre + 1, texto.size() - abre - 2).trimmed();
    const QString n = texto.left(abre).trimmed();
    if (n.size() >= 2 && n.startsWith(u'"') && n.endsWith(u'"')) {
        for (qsizetype i = 1; i < n.size() - 1; ++i) {
            if (n.at(i) == u'\\' && i + 1 < n.size() - 1) ++i;
            nombre += n.at(i);
        }
    } else {
        nombre = n;
    }
}

// The header of several recipients, "Campo: a <x>, b <y>", each one after
// the first on a folded line of its own.
QByteArray SmtpCabeceraDirecciones(const QByteArray& campo, const QStringList& destinatarios) {
    QByteArray out;
    for (const QString& t : destinatarios) {
        QString nombre, direccion;
        SmtpDestinatario(t, nombre, direccion);
        out += out.isEmpty() ? SmtpDireccion(campo + ": ", nombre, direccion)
                             : ",\r\n" + SmtpDireccion(" ", nombre, direccion);
    }
    return out + "\r\n";
}

// The address of a recipient as the envelope takes it.
QString SmtpSobre(const QString& texto) {
    QString nombre, direccion;
    SmtpDestinatario(texto, nombre, direccion);
    return direccion;
}

// A certificate's fault, in Spanish.
QString SmtpCertificado(QSslError::SslError e) {
    switch (e) {
    case QSslError::NoError: return {};
    case QSslError::CertificateExpired: return QStringLiteral("el certificado del servidor ha caducado");
    case QSslError::CertificateNotYetValid: return QStringLiteral("el certificado del servidor aún no es válido");
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
        return QStringLiteral("el certificado del servidor está firmado por él mismo y no es de confianza");
    case QSslError::HostNameMismatch:
        return QStringLiteral("el certificado del servidor es de otro nombre que el escrito en la configuración");
    case QSslError::CertificateRevoked: return QStringLiteral("el certificado del servidor ha sido revocado");
    case QSslError::NoPeerCertificate: return QStringLiteral("el servidor no presentó ningún certificado");
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::CertificateUntrusted:
    case QSslError::InvalidCaCertificate:
        return QStringLiteral("no se puede comprobar quién emitió el certificado del servidor");
    case QSslError::NoSslSupport:
        return QStringLiteral("este equipo no tiene las bibliotecas de cifrado (TLS) instaladas");
    default: return QStringLiteral("el certificado del servidor no es válido");
    }
}

// Why the connection failed, in Spanish: the toolkit's own texts are in
// English and would reach the history of e-mails as they are.
QString SmtpPorQue(const QSslSocket& s) {
    QStringList certificado;
    for (const QSslError& e : s.sslHandshakeErrors()) {
        const QString t = SmtpCertificado(e.error());
        if (!t.isEmpty() && !certificado.contains(t)) certificado << t;
    }
    if (!certificado.isEmpty()) return certificado.join(QStringLiteral("; "));
    switch (s.error()) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("el servidor rechazó la conexión; compruebe el nombre y el puerto");
    case QAbstractSocket::RemoteHostClosedError: return QStringLiteral("el servidor cerró la conexión");
    case QAbstractSocket::HostNotFoundError: return QStringLiteral("no se encuentra un servidor con ese nombre");
    case QAbstractSocket::SocketTimeoutError: return QStringLiteral("el servidor tardó demasiado en contestar");
    case QAbstractSocket::NetworkError: return QStringLiteral("falló la red");
    case QAbstractSocket::SocketAccessError:
    case QAbstractSocket::SocketResourceError:
        return QStringLiteral("el equipo no permite abrir la conexión");
    case QAbstractSocket::SslHandshakeFailedError:
        return QStringLiteral("el servidor y este equipo no se pusieron de acuerdo para cifrar; compruebe el puerto "
                              "(465 para TLS, 587 para STARTTLS)");
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        return QStringLiteral("falló el cifrado (TLS) de este equipo");
    case QAbstractSocket::ProxyAuthenticationRequiredError:
    case QAbstractSocket::ProxyConnectionRefusedError:
    case QAbstractSocket::ProxyConnectionClosedError:
    case QAbstractSocket::ProxyConnectionTimeoutError:
    case QAbstractSocket::ProxyNotFoundError:
    case QAbstractSocket::ProxyProtocolError:
        return QStringLiteral("falló el proxy de la red");
    case QAbstractSocket::UnknownSocketError: return {};
    default: return QStringLiteral("falló la conexión");
    }
}

}  // namespace

QStringList Destinatarios(const QString& texto) { return correo::Destinatarios(texto); }

namespace {

// The date as the Date header writes it (RFC 5322): English names and the
// numeric offset from UTC, never the zone's name.
QByteArray SmtpFecha(const QDateTime& cuando) {
    const int minutos = cuando.offsetFromUtc() / 60;
    const int a = qAbs(minutos);
    const QString zona = QStringLiteral("%1%2%3")
                             .arg(QLatin1Char(minutos < 0 ? '-' : '+'))
                             .arg(a / 60, 2, 10, QLatin1Char('0'))
                             .arg(a % 60, 2, 10, QLatin1Char('0'));
    return (QLocale::c().toString(cuando, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")) + zona).toLatin1();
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
        return Espera(220, espera_);
    }
    // Sends a command and waits for the reply code, `espera` ms (the
    // session's own wait when -1).
    bool Orden(const QByteArray& linea, int codigo, int espera = -1) {
        s_.write(linea + "\r\n");
        if (!s_.waitForBytesWritten(espera_) && s_.bytesToWrite() > 0)
            return Falla(QStringLiteral("el servidor no recibe los datos"));
        return Espera(codigo, espera < 0 ? espera_ : espera);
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
    // The code of the last reply read (0 when none came).
    int Codigo() const { return codigo_; }
    // The last reply did not come in time, the connection still open.
    bool SinRespuesta() const { return sinRespuesta_; }

private:
    bool Falla(const QString& que) {
        error_ = que;
        const QString detalle = SmtpPorQue(s_);
        if (!detalle.isEmpty() && !que.contains(detalle)) error_ += QStringLiteral(" (") + detalle + u')';
        return false;
    }
    // Reads one reply (its continuation lines too) and checks its code.
    bool Espera(int codigo, int espera) {
        lineas_.clear();
        codigo_ = 0;
        sinRespuesta_ = false;
        for (;;) {
            while (!s_.canReadLine())
                if (!s_.waitForReadyRead(espera)) {
                    if (s_.state() != QAbstractSocket::ConnectedState)
                        return Falla(QStringLiteral("el servidor cortó la conexión"));
                    sinRespuesta_ = true;
                    error_ = espera >= 120000 ? QStringLiteral("el servidor no responde en %1 minutos").arg(espera / 60000)
                                              : QStringLiteral("el servidor no responde");
                    return false;
                }
            const QString linea = QString::fromUtf8(s_.readLine()).trimmed();
            lineas_ << linea;
            if (linea.size() < 4 || linea.at(3) != u'-') {
                codigo_ = linea.left(3).toInt();
                if (codigo_ == codigo) return true;
                error_ = QStringLiteral("el servidor respondió: ") + linea;
                return false;
            }
        }
    }

    QSslSocket s_;
    int espera_;
    QStringList lineas_;
    QString error_;
    int codigo_ = 0;
    bool sinRespuesta_ = false;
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
    m += SmtpCabeceraDireccion("From", nombre, direccion);
    m += SmtpCabeceraDirecciones("To", Destinatarios(SmtpLinea(mensaje.destinatario)));
    const QString asunto = SmtpLinea(mensaje.asunto);
    m += "Subject: " + (SmtpTalCual(asunto) ? asunto.toLatin1() : SmtpPalabras(asunto, 9)) + "\r\n";
    m += "Date: " + SmtpFecha(QDateTime::currentDateTime()) + "\r\n";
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

bool Envia(const Cuenta& cuenta, const Mensaje& mensaje, QString& error, Esperas esperas, Fallo* fallo,
           const std::function<bool()>& antesDelPunto) {
    Fallo sinUso = Fallo::Ninguno;
    Fallo& por = fallo ? *fallo : sinUso;
    por = Fallo::Mensaje;
    // A recipients' text that does not split into addresses would go as
    // one malformed recipient: it does not go.
    const QString ilegible = correo::Parte_Ilegible(SmtpLinea(mensaje.destinatario));
    if (!ilegible.isEmpty()) {
        por = Fallo::Definitivo;
        error = correo::Aviso_Ilegible(ilegible);
        return false;
    }
    QByteArray datos;
    if (!Compone(cuenta, mensaje, datos, error)) return false;
    // Each address once, in the order typed.
    QStringList sobres;
    QSet<QString> vistas;
    for (const QString& t : Destinatarios(SmtpLinea(mensaje.destinatario))) {
        const QString d = SmtpSobre(t);
        if (!vistas.contains(d.toLower())) sobres << d;
        vistas.insert(d.toLower());
    }
    if (sobres.isEmpty()) {
        por = Fallo::Definitivo;
        error = QStringLiteral("el mensaje no tiene destinatario");
        return false;
    }
    por = Fallo::Servidor;
    QString host = cuenta.servidor.trimmed();
    quint16 puerto = 25;
    qsizetype dos = host.lastIndexOf(u':');
    if (host.startsWith(u'[')) {
        // An IPv6 address goes in brackets, its port after them: "[::1]:2525".
        const qsizetype cierra = host.indexOf(u']');
        if (cierra < 0 || (cierra + 1 < host.size() && host.at(cierra + 1) != u':')) {
            error = QStringLiteral("el servidor SMTP \"%1\" no es válido").arg(cuenta.servidor);
            return false;
        }
        dos = cierra + 1 < host.size() ? cierra + 1 : -1;
    } else if (host.count(u':') > 1) {
        dos = -1;   // an IPv6 address written without brackets, with no port
    }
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
    if (host.startsWith(u'[') && host.endsWith(u']')) host = host.mid(1, host.size() - 2).trimmed();
    if (host.isEmpty()) {
        error = QStringLiteral("no se indicó el servidor SMTP");
        return false;
    }
    Sesion s(esperas.ordenMs);
    const QByteArray yo = QHostInfo::localHostName().toUtf8().isEmpty() ? QByteArray("localhost")
                                                                         : QHostInfo::localHostName().toUtf8();
    auto termina = [&](bool ok) {
        if (!ok && error.isEmpty()) error = s.Error();
        s.Cierra();
        if (ok) por = Fallo::Ninguno;
        return ok;
    };
    // A refusal of the message itself: for good with a 5xx reply, for now
    // with any other (a 4xx, a cut connection).
    auto rechazo = [&] {
        const int c = s.Codigo();
        // 530 asks for a login the account did not give: the account's
        // failure, not the message's.
        por = c == 530 ? Fallo::Servidor : c >= 500 && c < 600 ? Fallo::Definitivo : Fallo::Mensaje;
        return termina(false);
    };
    const bool cifrada = puerto == 465;
    if (!s.Conecta(host, puerto, cifrada)) return termina(false);
    if (!s.Orden("EHLO " + yo, 250)) return termina(false);
    QStringList capacidades = s.Lineas();
    auto ofrece = [&capacidades](const QString& que) {
        for (const QString& l : capacidades)
            if (l.mid(4).startsWith(que, Qt::CaseInsensitive)) return true;
        return false;
    };
    bool segura = cifrada;
    if (!cifrada && ofrece(QStringLiteral("STARTTLS"))) {
        if (!s.Orden("STARTTLS", 220) || !s.Cifra() || !s.Orden("EHLO " + yo, 250)) return termina(false);
        capacidades = s.Lineas();
        segura = true;
    }
    if (!cuenta.usuario.isEmpty()) {
        QString metodos;
        for (const QString& l : capacidades)
            if (l.mid(4).startsWith(QStringLiteral("AUTH"), Qt::CaseInsensitive)) metodos += l.mid(4).toUpper() + u' ';
        // The password never goes over a connection that is not encrypted.
        if (!metodos.isEmpty() && !segura) {
            error = QStringLiteral("el servidor pide usuario y contraseña pero no ofrece una conexión cifrada "
                                   "(STARTTLS), y la contraseña no se envía sin cifrar; use el puerto 465 o un "
                                   "servidor que cifre");
            return termina(false);
        }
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
    // Every recipient or none: a message that went to some of them would go
    // to those again when tried once more.
    for (const QString& d : sobres) {
        if (s.Orden("RCPT TO:<" + d.toUtf8() + ">", 250)) continue;
        if (sobres.size() > 1 && s.Codigo() != 0) error = QStringLiteral("%1: %2").arg(d, s.Error());
        return rechazo();
    }
    if (!s.Orden("DATA", 354)) return rechazo();
    // Every line of the message is base64 or a header: none starts with a
    // dot, so no dot needs doubling.
    if (!s.Datos(datos)) return rechazo();
    if (antesDelPunto && !antesDelPunto()) {
        // Not handed over: without the dot the server drops what it got.
        por = Fallo::Mensaje;
        error = QStringLiteral("otro envío se hizo cargo del mensaje mientras se enviaba");
        s.Cierra();
        return false;
    }
    if (!s.Orden(".", 250, esperas.finalMs)) {
        // The server has the whole message and may be storing it still: it
        // may deliver it, so it is not sent again by itself.
        // A connection cut before the reply came is a reply that never
        // came: the server may have stored the message all the same.
        if (s.SinRespuesta() || s.Codigo() == 0) {
            error = s.SinRespuesta()
                        ? QStringLiteral("el servidor recibió el mensaje entero pero no confirmó en %1 que lo aceptara, "
                                         "así que puede haberlo entregado")
                              .arg(esperas.finalMs >= 120000 ? QStringLiteral("%1 minutos").arg(esperas.finalMs / 60000)
                                   : esperas.finalMs < 2000  ? QStringLiteral("1 segundo")
                                                             : QStringLiteral("%1 segundos").arg(esperas.finalMs / 1000))
                        : QStringLiteral("el servidor recibió el mensaje entero y cortó la conexión sin confirmar que "
                                         "lo aceptara, así que puede haberlo entregado");
            termina(false);
            por = Fallo::Dudoso;
            return false;
        }
        return rechazo();
    }
    return termina(true);
}

}  // namespace corvinel
