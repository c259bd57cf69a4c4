#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

/// One stored report as the catalogue, the report manager and the windows pass it around.
class TRelatorioGeral
{
public:
    int IdRelatorio = 0;
    QString CdRelatorio;
    QString NomeRelatorio;
    QString Formato;
    /// The template's bytes; empty when the descriptor was read without content.
    QByteArray Conteudo;
    bool StModelo = false;
    QString Modulo;
    QString Versao;
    QString ListaUnidadeVisivel;
    QString ListaUnidadeNaoVisivel;
    QString ListaCategoria;
    int Tamanho = 0;
    /// When the template was last saved: with the size, tells a cached copy is still current.
    QDateTime DataRelatorio;

    void Limpar() { *this = TRelatorioGeral(); }
};
