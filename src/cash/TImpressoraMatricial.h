#pragma once

#include "cash/TConfiguracoesImpressora.h"

#include <QString>
#include <memory>

class ISaidaImpressora;

/// The line printer of the receipts: fixed-width lines of plain text, without accents, to a
/// file or device, to a print queue ("REDE"), or only collected as text (preview).
///
/// The output opens at the first line and stays open until FecharSaida or the object goes.
/// An output that cannot be opened, written or sent shows the printer error through the
/// dialog service and ends the printing silently (EAbort): nothing more is printed.
class TImpressoraMatricial
{
public:
    /// Reads the settings now; in preview, Colunas greater than 0 replaces their "Colunas".
    explicit TImpressoraMatricial(bool Preview = false, int Colunas = 0);
    /// Closes the output; a failure to send then goes unreported.
    ~TImpressoraMatricial();
    TImpressoraMatricial(const TImpressoraMatricial&) = delete;
    TImpressoraMatricial& operator=(const TImpressoraMatricial&) = delete;

    TConfiguracoesImpressora Configuracoes() const { return m_configuracoes; }
    bool Preview() const { return m_preview; }
    /// Every line printed so far, each followed by CR LF.
    QString TextoImpresso() const { return m_textoImpresso; }
    /// The room for text on an aligned line: Colunas − MargemEsquerda.
    int Largura() const;

    void AbrirSaida();
    /// The text as one line, as it is (no margin, no alignment).
    void ImprimirLinha(const QString& Texto);
    /// One aligned line after the margin. Alinhamento "E": Texto padded or cut to leave room
    /// for TextoDireita at the end; "D": Texto, three blanks and TextoDireita, pushed to the
    /// right; "C": Texto centred; anything else: Texto repeated over the line (a rule).
    void Imprimir(const QString& Texto, const QString& Alinhamento = QString(),
        const QString& TextoDireita = QString());
    void AvancarLinhas(int Quantidade);
    /// Ends the output: a file is closed, a queue gets its job.
    void FecharSaida();
    /// The test page: margin, columns and lines to feed, then the output is closed.
    void ImprimirTeste();

private:
    void Escrever(const QString& Linha);
    [[noreturn]] void FalhaSaida();

    TConfiguracoesImpressora m_configuracoes;
    bool m_preview;
    bool m_aberta = false;
    std::unique_ptr<ISaidaImpressora> m_saida;
    QString m_textoImpresso;
};
