#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace velda {

struct Session;

// The screens the declaration list's tree opens, plugged in by the program so
// the list does not depend on them. An empty one shows "not available yet".
struct WorkScreens {
    // The detail records of the current declaration (yard sales or works, by activity).
    std::function<void(QWidget* parent, Session& session)> detalle;
    // The presentation screen, with the caption the list builds.
    std::function<void(QWidget* parent, Session& session, const QString& title)> presentacion;
    // The fines screen, with the caption the list builds.
    std::function<void(QWidget* parent, Session& session, const QString& title)> multas;
};

} // namespace velda
