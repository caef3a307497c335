// The least-squares solver: locked variables as constants, variables no row
// mentions left alone, complex coefficients, and the path a system's size
// and iteration limit choose.
#include "scene/LeastSquaresSolver.h"

#include <gtest/gtest.h>

namespace {

// x0 and x3 locked at 1 and 3; rows ask x1 - x0, x2 - x1 and x3 - x2 to be
// 0, so the free ones share the step evenly. x4 is in no row.
LeastSquaresSolver chain()
{
    LeastSquaresSolver solver(5);
    const double start[5] = { 1, 0, 0, 3, 7 };
    for (int i = 0; i < 5; ++i)
        solver.setVariable(i, start[i]);
    solver.lockVariable(0);
    solver.lockVariable(3);
    for (int i = 0; i < 3; ++i) {
        solver.beginRow();
        solver.addCoefficient(i + 1, 1.0);
        solver.addCoefficient(i, -1.0);
    }
    return solver;
}

} // namespace

TEST(LeastSquaresSolver, LockedVariablesActAsConstantsAndUnmentionedOnesStay)
{
    LeastSquaresSolver solver = chain();
    const LeastSquaresSolver::Result result = solver.solve(100, 1e-10);
    EXPECT_EQ(result.path, LeastSquaresSolver::Path::Iterative);
    EXPECT_TRUE(result.converged);
    EXPECT_NEAR(std::abs(solver.variable(1) - 5.0 / 3), 0, 1e-9);
    EXPECT_NEAR(std::abs(solver.variable(2) - 7.0 / 3), 0, 1e-9);
    EXPECT_EQ(solver.variable(0), 1.0);
    EXPECT_EQ(solver.variable(3), 3.0);
    EXPECT_EQ(solver.variable(4), 7.0);
}

TEST(LeastSquaresSolver, CoefficientsAndVariablesAreComplex)
{
    // z1 - i z0 = 0 and z2 - i z1 = 0 with z0 = 1: a quarter turn each.
    using Complex = LeastSquaresSolver::Complex;
    LeastSquaresSolver solver(3);
    solver.setVariable(0, 1.0);
    solver.lockVariable(0);
    for (int i = 0; i < 2; ++i) {
        solver.beginRow();
        solver.addCoefficient(i + 1, 1.0);
        solver.addCoefficient(i, Complex(0, -1));
    }
    EXPECT_TRUE(solver.solve(10, 1e-12).converged);
    EXPECT_NEAR(std::abs(solver.variable(1) - Complex(0, 1)), 0, 1e-9);
    EXPECT_NEAR(std::abs(solver.variable(2) - Complex(-1, 0)), 0, 1e-9);
}

TEST(LeastSquaresSolver, TheIterationLimitBoundsTheWork)
{
    LeastSquaresSolver solver = chain();
    const LeastSquaresSolver::Result result = solver.solve(1, 1e-10);
    EXPECT_EQ(result.iterations, 1);
    EXPECT_FALSE(result.converged);
}

TEST(LeastSquaresSolver, LargeSystemsAreFactorisedUnlessTheLimitMakesIterationCheaper)
{
    // A long chain from 0 to 1: the solution is the straight ramp.
    const int n = LeastSquaresSolver::kDirectFromFreeVariables + 2;
    auto ramp = [n]() {
        LeastSquaresSolver solver(n);
        solver.setVariable(n - 1, 1.0);
        solver.lockVariable(0);
        solver.lockVariable(n - 1);
        for (int i = 0; i + 1 < n; ++i) {
            solver.beginRow();
            solver.addCoefficient(i + 1, 1.0);
            solver.addCoefficient(i, -1.0);
        }
        return solver;
    };
    LeastSquaresSolver solver = ramp();
    LeastSquaresSolver::Result result = solver.solve(5 * n, 1e-10);
    EXPECT_EQ(result.path, LeastSquaresSolver::Path::Direct);
    EXPECT_TRUE(result.converged);
    for (int i : { 1, n / 2, n - 2 })
        EXPECT_NEAR(std::abs(solver.variable(i) - double(i) / (n - 1)), 0, 1e-9);

    // Ten steps cost less than factorising this many variables.
    solver = ramp();
    result = solver.solve(10, 1e-10);
    EXPECT_EQ(result.path, LeastSquaresSolver::Path::Iterative);
    EXPECT_EQ(result.iterations, 10);
    EXPECT_FALSE(LeastSquaresSolver::factorises(LeastSquaresSolver::kDirectFromFreeVariables - 1, 1000000));
}

TEST(LeastSquaresSolver, NothingToSolveChangesNothing)
{
    LeastSquaresSolver solver(2);
    solver.setVariable(0, 4.0);
    solver.addCoefficient(0, 1.0); // before any row: ignored
    const LeastSquaresSolver::Result result = solver.solve(10, 1e-10);
    EXPECT_EQ(result.path, LeastSquaresSolver::Path::None);
    EXPECT_EQ(solver.variable(0), 4.0);
}
