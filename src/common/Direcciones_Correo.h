#pragma once
// The recipients' box of an e-mail: how its text splits into recipients,
// and which part of it no mail server could read as one. The composer
// refuses such a text; the sender never sends it as it stands.

#include <QString>
#include <QStringList>

namespace correo {

// The recipients of a recipients' box, each as typed ("Name <address>" or
// the address alone), in order and without blanks around them. Recipients
// go apart with ";" or "," (a comma inside a quoted name, or in a name
// before its "<address>", stays in the name), or with blanks between bare
// addresses.
QStringList Destinatarios(const QString& texto);

// The first part of the text that is no recipient ("luis" in
// "ana@correo.es luis", "luis@correo.es" after "Ana <ana@correo.es>"), as
// typed; "" when every recipient reads.
QString Parte_Ilegible(const QString& texto);

// The message that refuses a text whose `parte` does not read.
QString Aviso_Ilegible(const QString& parte);

}  // namespace correo
