#pragma once

#include <QString>

/// The receipt printer's settings: section "ImpressoraMatricial" of TALU.INI.
struct TConfiguracoesImpressora
{
    /// The print queue that receives the receipts while Porta is "REDE".
    QString Driver;
    /// A file or device path the lines are written to, or "REDE" (upper case only).
    QString Porta = QStringLiteral("Teste de impressão.txt");
    /// Non-zero: receipts go to this printer; zero: they print as reports.
    int Matricial = 1;
    int MargemEsquerda = 4;
    /// With "REDE" and no Driver: the queue's position (from 1) in the system's list.
    int NumeroDriver = 1;
    /// Total line width, margin included.
    int Colunas = 52;
    /// Blank lines fed after each receipt and after the test page.
    int PularLinhas = 14;

    /// The settings as TALU.INI holds them now; missing keys take the values above.
    static TConfiguracoesImpressora Ler();
};
