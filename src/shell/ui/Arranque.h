#pragma once

#include <QLocale>
#include <QStringList>

namespace velda {

class FrmAcercaDe;
struct Session;

enum class Inicio { Listo, Fallido, EnUso };

// The start-up sequence the start-up screen runs: regional checks (they only
// warn), command line, taxpayer, creation, exclusive opening, links and report
// queries, each under its progress text. On failure its message is shown and
// Fallido returned, or EnUso when another run holds the folder or its
// databases; no file has been created or changed then. Damaged data is shown
// with the offer to restore a backup; once one is restored the sequence runs again.
Inicio ejecutoInicio(FrmAcercaDe& pantalla, Session& session, const QStringList& argumentos, const QLocale& regional = QLocale::system());

// Texts of the second copy refused at start.
inline const QString kYaAbierta = QStringLiteral("La aplicación ya está abierta.");

} // namespace velda
