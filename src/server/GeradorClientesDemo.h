#pragma once

#include "util/Money.h"

#include <QByteArray>
#include <QDate>
#include <QRandomGenerator>
#include <QString>

/// Realistic Brazilian clients for the demo school and for large benchmark schools, the same
/// for the same seed. Internal to the server layer.
class GeradorClientesDemo
{
public:
    enum class TTipo { Aluno, AlunoIntegral, Professor, Funcionario };

    struct TCliente
    {
        QString Nome;
        QString Sexo;
        QString Login; ///< enrolment number; some carry a "/"
        QDate Nascimento;
        TTipo Tipo = TTipo::Aluno;
        QString Curso; ///< grouping fields 1..3: course, school year, class (staff: role, sector)
        QString Ano;
        QString Turma;
        Money Saldo;
        QString Email;
        QString Celular;
        QString Bairro;
        QString Cidade;
        QString Cep;
    };

    explicit GeradorClientesDemo(quint32 semente) : m_aleatorio(semente) { }

    /// The next client; `numero` makes the enrolment number unique.
    TCliente Proximo(int numero);

    /// A small JPEG portrait (100 x 120, a few KiB), drawn with shapes only.
    QByteArray Foto();

    /// The type names as the demo creates them in TbClienteTipo.
    static QString NomeTipo(TTipo tipo);

private:
    int Entre(int minimo, int maximo) { return int(m_aleatorio.bounded(minimo, maximo + 1)); }
    template<typename T, size_t N>
    const T& Algum(const T (&lista)[N])
    {
        return lista[m_aleatorio.bounded(quint32(N))];
    }

    QRandomGenerator m_aleatorio;
};
