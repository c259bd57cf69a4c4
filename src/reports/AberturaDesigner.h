#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

/// What the report designer asks of the catalogue while it is open. The designer edits
/// template bytes (our XML format); the catalogue decides where they go.
struct TGanchosDesigner
{
    /// "Salvar" (salvarComo false) and "Salvar como" (true): the template as it stands and
    /// the report's name the designer shows. Answers whether it was saved; an error raised
    /// here is shown by the designer and leaves it open with the changes kept.
    std::function<bool(const QByteArray& Modelo, bool SalvarComo)> Salvar;
    /// "Abrir": a template read from a file chosen by the catalogue, or nothing (cancelled).
    std::function<std::optional<QByteArray>()> Abrir;
};

/// Opens the designer modally on a template (empty bytes: a new report with the defaults)
/// and returns when it is closed.
using TAbridorDesigner = std::function<void(
    const QByteArray& Modelo, const QString& NomeRelatorio, const TGanchosDesigner& Ganchos)>;

/// The designer lives in a layer above the catalogue: it installs itself at start-up.
namespace AberturaDesigner {
void Definir(TAbridorDesigner Abridor);
/// Raises EKelvora when no designer was installed.
void Abrir(const QByteArray& Modelo, const QString& NomeRelatorio, const TGanchosDesigner& Ganchos);
bool Disponivel();
} // namespace AberturaDesigner
