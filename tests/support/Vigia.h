#pragma once
// A test on a real desktop never hangs: a wait of the program (a box or a
// window waiting for keys that never come) is a loop of its own that no
// assertion can leave. Each step of such a test names itself here; a step
// that has not ended within its limit ends the test program with a failure
// that names the test and the step, and lets go of any key still held.
#include <QString>

namespace Vigia {

// The step starting now, for the test running; replaces the one before.
void Paso(const QString& donde, int segundos = 45);
// No step running (the test ended).
void Fin();

}  // namespace Vigia
