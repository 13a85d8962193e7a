#pragma once
// The mail sender's own SMTP client: one message over one connection,
// blocking (the sender is a program of its own with nothing else to do).
// Server "host" or "host:port" (25 by default; 465 means TLS from the start,
// 587 and the others STARTTLS when the server offers it); AUTH PLAIN or LOGIN with the account's
// user and password, only over an encrypted connection (a server that asks
// for a login but cannot encrypt gets no password; one that asks none, a
// local relay, takes the message without it). The message goes out in UTF-8 with each attached file
// as a MIME part carrying its file name.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace corvinel {

struct Cuenta {
    QString servidor;    // "host" or "host:port"
    QString usuario;
    QString clave;
    QString direccion;   // the sender's address
    QString nombre;      // the sender's name shown to recipients
};

struct Mensaje {
    // One recipient or several, apart with ";" or "," (a comma inside a
    // quoted name, or in a name before its "<address>", stays in the name).
    QString destinatario;
    QString asunto;
    QString texto;
    QStringList adjuntos;   // full paths
};

// The whole message as it goes after DATA (CR LF lines, no final dot).
// False with `error` set when an attached file cannot be read.
bool Compone(const Cuenta& cuenta, const Mensaje& mensaje, QByteArray& salida, QString& error);

// The recipients of a recipient's box, each as typed ("Name <address>" or
// the address alone), in order and without blanks around them.
QStringList Destinatarios(const QString& texto);

// Why a message did not go.
enum class Fallo {
    Ninguno,
    Mensaje,      // this message, for now (a temporary refusal, a file, a cut): tried again later
    Definitivo,   // the server refused this message for good (a 5xx reply to it)
    Servidor,     // the server or the account (no connection, no encryption, login refused):
                  // the other messages would meet the same
    Dudoso,       // the whole message went, but the server did not confirm it in time:
                  // it may have been delivered, so it is not sent again by itself
};

// How long each reply is waited for: the replies to the commands, and the
// one to the message's final dot, which SMTP gives 10 minutes (RFC 5321,
// 4.5.3.2.6) as the server may take that long to store it.
struct Esperas {
    int ordenMs = 30000;
    int finalMs = 600000;
};

// Sends it. False with `error` set (in Spanish) and `fallo` saying why when
// it did not go. `antesDelPunto`, when given, runs once the whole message
// went and before the final dot that hands it over: when it gives false the
// dot is not sent and the message does not go (Fallo::Mensaje).
bool Envia(const Cuenta& cuenta, const Mensaje& mensaje, QString& error, Esperas esperas = {},
           Fallo* fallo = nullptr, const std::function<bool()>& antesDelPunto = {});

}  // namespace corvinel
