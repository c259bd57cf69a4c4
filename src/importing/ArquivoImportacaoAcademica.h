#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

/// One line of the academic system's file: the nineteen texts of a client.
struct TCliente
{
    QString Login;
    QString Nome;
    QString NumeroCartaoPermanente;
    QString DataNascimento;
    QString Sexo;
    QString Email;
    QString Fone;
    QString Celular;
    QString Logradouro;
    QString Complemento;
    QString Bairro;
    QString Cidade;
    QString UF;
    QString Cep;
    QString CampoAgrupamento[5];
};

/// A line of the file that will not be imported, and why.
struct TProblemaLinha
{
    int Linha = 0; // from 1
    QString Motivo;
};

/// The file as read: the clients to import (with their line numbers) and the lines left out.
struct TLeituraArquivo
{
    QList<TCliente> Clientes;
    QList<int> Linhas;
    QList<TProblemaLinha> Problemas;
    int TotalLinhas = 0;
};

/// Reads the academic system's fixed-width export: one client per line, fields at fixed
/// character positions. The file comes from another program, so every line is checked before
/// anything is written: a line too short for the personal fields, a birth date or card number
/// that cannot be read, a text longer than the register keeps, or a login already seen above
/// is reported with its line number and left out.
class TArquivoImportacaoAcademica
{
public:
    /// End of the CEP field: the part of the layout every export fills (with blanks).
    static constexpr int TamanhoMinimoLinha = 395;

    /// The file's text: UTF-8 when the bytes are valid UTF-8 (a BOM is dropped), otherwise
    /// Windows-1252, what the academic systems write on Windows.
    static QString Decodificar(const QByteArray& Dados);
    /// The file's lines (CR LF or LF); a last empty line after the final break is no line.
    static QStringList Linhas(const QByteArray& Dados);
    /// The fields of a line as the layout places them.
    static TCliente InterpretarLinha(const QString& Linha);
    /// Empty, or why the line cannot be imported.
    static QString Problema(const QString& Linha, const TCliente& Cliente);
    /// Reads and checks a whole file's contents.
    static TLeituraArquivo Ler(const QByteArray& Dados);

    /// A birth date as the file writes it ("DD/MM/YYYY"); invalid when it is none.
    static QDate LerData(const QString& Texto);
    /// The digits of a card field as a number; *ok false when it has none.
    static int LerCartao(const QString& Texto, bool* ok);
};
