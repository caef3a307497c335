// Solves a least-squares system with locked variables through Eigen.
#include "scene/LeastSquaresSolver.h"

#include <Eigen/IterativeLinearSolvers>
#include <Eigen/SparseCholesky>

#include <cmath>
#include <vector>

namespace {

using Complex = LeastSquaresSolver::Complex;
using SparseMatrix = Eigen::SparseMatrix<Complex>;
using Vector = Eigen::Matrix<Complex, Eigen::Dynamic, 1>;

// A factorisation of the normal equations that leaves this much residual
// (relative to their right side) lost too much to rounding; conjugate
// gradient then takes over.
constexpr double kDirectResidualLimit = 1e-6;

bool isFinite(Complex z)
{
    return std::isfinite(z.real()) && std::isfinite(z.imag());
}

bool allFinite(const Vector& x)
{
    for (Eigen::Index i = 0; i < x.size(); ++i)
        if (!isFinite(x[i]))
            return false;
    return true;
}

// The system over the free variables: A x ~ b, the locked ones folded into b.
struct FreeSystem {
    // One row for each equation and one column for each free variable that has an entry.
    SparseMatrix matrix;
    Vector rightSide;
    // The first guess for the iterative path; solveDirect does not use it.
    Vector start;
};

// Solves the normal equations A*A x = A*b with a sparse LDLT factorisation and accepts the answer
// only after checking its residual. On false, x may already hold a rejected result, which
// solveIterative overwrites.
bool solveDirect(const FreeSystem& system, Vector& x)
{
    const SparseMatrix normal = SparseMatrix(system.matrix.adjoint()) * system.matrix;
    const Vector normalRight = system.matrix.adjoint() * system.rightSide;
    Eigen::SimplicialLDLT<SparseMatrix> factorisation(normal);
    if (factorisation.info() != Eigen::Success)
        return false;
    x = factorisation.solve(normalRight);
    if (factorisation.info() != Eigen::Success || !allFinite(x))
        return false;
    const double scale = normalRight.norm();
    // The limit scales with the right side: a norm of 200 allows a residual of 2e-4. A right side
    // of 0 is measured against 1.0, since a relative limit would then demand an exact 0.
    return (normal * x - normalRight).norm() <= kDirectResidualLimit * (scale > 0 ? scale : 1.0);
}

LeastSquaresSolver::Result solveIterative(const FreeSystem& system, int maxIterations, double threshold, Vector& x)
{
    // Works on the matrix itself without forming A*A, whose condition number is the square of A's,
    // so it copes better where the factorisation loses accuracy.
    Eigen::LeastSquaresConjugateGradient<SparseMatrix, Eigen::LeastSquareDiagonalPreconditioner<Complex>> cg;
    cg.setMaxIterations(maxIterations);
    cg.setTolerance(threshold);
    cg.compute(system.matrix);
    x = cg.solveWithGuess(system.rightSide, system.start);
    LeastSquaresSolver::Result result;
    result.path = LeastSquaresSolver::Path::Iterative;
    // iterations and info describe the solve that ran in the assignment to x, so they are read
    // after it.
    result.iterations = static_cast<int>(cg.iterations());
    result.converged = cg.info() == Eigen::Success && allFinite(x);
    return result;
}

} // namespace

LeastSquaresSolver::LeastSquaresSolver(int variableCount)
{
    values.resize(variableCount);
    locked.resize(variableCount);
    for (int i = 0; i < variableCount; ++i) {
        values[i] = 0;
        locked[i] = 0;
    }
}

// Factorising has to pay off: there must be enough free variables, and the allowed iterations must
// exceed a bound that grows with their square root. At 10,000 free variables that bound is 100
// times kFactorisationStepsPerRootVariable.
bool LeastSquaresSolver::factorises(int freeVariables, int maxIterations)
{
    return freeVariables >= kDirectFromFreeVariables
        && maxIterations > kFactorisationStepsPerRootVariable * std::sqrt(double(freeVariables));
}

void LeastSquaresSolver::addCoefficient(int index, Complex coefficient)
{
    // The entry goes to the last row, so one must exist. Zeros are dropped, which means a variable
    // given only zeros gets no column in solve and keeps its value. The index is not checked here,
    // and solve uses it directly.
    if (coefficient != Complex(0) && rowCount > 0)
        entries.append({ rowCount - 1, index, coefficient });
}

LeastSquaresSolver::Result LeastSquaresSolver::solve(int maxIterations, double threshold)
{
    // Column of each free variable that some row mentions; -1 for the rest.
    std::vector<int> column(static_cast<size_t>(values.count), -1);
    // Marks the columns with 0 first and numbers them afterwards, so they follow the order of the
    // variables rather than of the entries. Unmentioned variables stay out, as an empty column
    // would make the normal equations singular.
    for (const Entry& entry : entries)
        if (!locked[entry.index])
            column[static_cast<size_t>(entry.index)] = 0;
    int freeCount = 0;
    for (int& c : column)
        if (c == 0)
            c = freeCount++;
    if (freeCount == 0 || rowCount == 0)
        return Result();

    FreeSystem system;
    system.rightSide = Vector::Zero(rowCount);
    std::vector<Eigen::Triplet<Complex>> triplets;
    triplets.reserve(static_cast<size_t>(entries.count));
    for (const Entry& entry : entries) {
        const int c = column[static_cast<size_t>(entry.index)];
        // A column of -1 here means the variable is locked, so its known share moves to the right
        // side. With coefficient 3 and value 2 the right side gets -6; a free variable with
        // coefficient 2 in that row then solves to -3.
        if (c >= 0)
            triplets.emplace_back(entry.row, c, entry.coefficient);
        else
            system.rightSide[entry.row] -= entry.coefficient * values[entry.index];
    }
    system.matrix.resize(rowCount, freeCount);
    // Entries with the same row and column are added together.
    system.matrix.setFromTriplets(triplets.begin(), triplets.end());
    system.start.resize(freeCount);
    // A value that is not finite would spread through every iteration, so such a variable starts
    // from 0.
    for (int i = 0; i < values.count; ++i)
        if (column[static_cast<size_t>(i)] >= 0)
            system.start[column[static_cast<size_t>(i)]] = isFinite(values[i]) ? values[i] : Complex(0);

    Vector x;
    Result result;
    // solveIterative runs when factorising is not worthwhile and also when solveDirect rejects its
    // own result.
    if (factorises(freeCount, maxIterations) && solveDirect(system, x)) {
        result.path = Path::Direct;
        result.converged = true;
    } else {
        result = solveIterative(system, maxIterations, threshold, x);
    }
    // Returns before the write, so values keeps its earlier contents. An iterative result that is
    // finite but has not converged is still written, so callers have to look at converged.
    if (!allFinite(x)) {
        result.converged = false;
        return result;
    }
    for (int i = 0; i < values.count; ++i)
        if (column[static_cast<size_t>(i)] >= 0)
            values[i] = x[column[static_cast<size_t>(i)]];
    return result;
}
