#pragma once

#include <QList>
#include <functional>
#include <utility>

/// A multicast event in the style of the dataset's handlers: any number of handlers,
/// called in the order they were connected. Handlers may raise; the exception reaches
/// whoever triggered the event (this is how Before* handlers abort an operation),
/// which Qt signals cannot carry safely.
template<typename... Args>
class TEvento
{
public:
    using Manipulador = std::function<void(Args...)>;

    /// Adds a handler; the returned id removes it again.
    int Conectar(Manipulador manipulador)
    {
        const int id = ++m_ultimoId;
        m_manipuladores.append({ id, std::move(manipulador) });
        return id;
    }
    void Desconectar(int id)
    {
        for (qsizetype i = 0; i < m_manipuladores.size(); ++i) {
            if (m_manipuladores[i].first == id) {
                m_manipuladores.removeAt(i);
                return;
            }
        }
    }
    void Limpar() { m_manipuladores.clear(); }
    bool Vazio() const { return m_manipuladores.isEmpty(); }

    void operator()(Args... args) const
    {
        if (m_manipuladores.isEmpty())
            return;
        // A handler may connect or disconnect others while we run: iterate a copy.
        const auto copia = m_manipuladores;
        for (const auto& [id, manipulador] : copia)
            manipulador(args...);
    }

private:
    QList<std::pair<int, Manipulador>> m_manipuladores;
    int m_ultimoId = 0;
};
