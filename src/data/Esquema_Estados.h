#pragma once
// Schema step of the repair states (Estado of Ventas.mdb): the e-mail and
// text-message notices of a state. Runs any number of times.

namespace esquema {

void Amplia_Estados();

}  // namespace esquema
