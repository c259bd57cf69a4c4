#pragma once

#include <QCursor>
#include <QGuiApplication>

/// The hourglass for a scope, restored in every case (also when the scope raises).
class CursorOcupado
{
public:
    CursorOcupado() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorOcupado() { QGuiApplication::restoreOverrideCursor(); }
    CursorOcupado(const CursorOcupado&) = delete;
    CursorOcupado& operator=(const CursorOcupado&) = delete;
};
