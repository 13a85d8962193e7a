#pragma once
// The mail sender's own SMTP client: one message over one connection,
// blocking (the sender is a program of its own with nothing else to do).
// Server "host" or "host:port" (25 by default; 465 means TLS from the start);
// STARTTLS when the server offers it; AUTH PLAIN or LOGIN with the account's
// user and password, only over an encrypted connection (a server that asks
// for a login but cannot encrypt gets no password; one that asks none, a
// local relay, takes the message without it). The message goes out in UTF-8 with each attached file
// as a MIME part carrying its file name.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace corvinel {

struct Cuenta {
    QString servidor;    // "host" or "host:port"
    QString usuario;
    QString clave;
    QString direccion;   // the sender's address
    QString nombre;      // the sender's name shown to recipients
};

struct Mensaje {
    QString destinatario;
    QString asunto;
    QString texto;
    QStringList adjuntos;   // full paths
};

// The whole message as it goes after DATA (CR LF lines, no final dot).
// False with `error` set when an attached file cannot be read.
bool Compone(const Cuenta& cuenta, const Mensaje& mensaje, QByteArray& salida, QString& error);

// Why a message did not go.
enum class Fallo {
    Ninguno,
    Mensaje,      // this message, for now (a temporary refusal, a file, a cut): tried again later
    Definitivo,   // the server refused this message for good (a 5xx reply to it)
    Servidor,     // the server or the account (no connection, no encryption, login refused):
                  // the other messages would meet the same
};

// Sends it. False with `error` set (in Spanish) and `fallo` saying why when
// it did not go.
bool Envia(const Cuenta& cuenta, const Mensaje& mensaje, QString& error, int esperaMs = 30000,
           Fallo* fallo = nullptr);

}  // namespace corvinel
