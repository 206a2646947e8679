/* The test vectors of rtmod: for every root variable an accessor taking the
   element (an index, or row and column for a matrix) and the step. */
#ifndef MATVAL_H
#define MATVAL_H
#define PREC 1e-9
#define ACCESS_DATA_IN(s, e) s.e
#define ACCESS_DATA_OUT(s, e) s.e

static const double mv_u[3] = {1.0, -2.0, 0.5};
static const double mv_v[3][3] = {{1, 2, 3}, {4, 5, 6}, {-1, 0, 1}};
static const short mv_m[3][2][3] = {{{1, 2, 3}, {4, 5, 6}}, {{0, 0, 0}, {0, 0, 0}}, {{-1, 7, 9}, {2, -3, 4}}};
static const double mv_g_in[3] = {0.0, 10.0, 0.25};
static const double mv_p_in[3] = {1.0, 0.5, 2.0};
static const double mv_cz[3][2][2] = {{{1, 0}, {0, 1}}, {{1, 2}, {3, 4}}, {{0.5, 0.5}, {2, -2}}};

static const double mv_y[3] = {2.0, 6.0, 1.25};
static const double mv_yv[3][3] = {{1, 2, 3}, {2, 2.5, 3}, {-2, 0, 2}};
static const unsigned char mv_flag[3] = {1, 0, 1};
/* ym(i, j) = m(i, j) * (j + 1) */
static const int mv_ym[3][2][3] = {{{1, 4, 9}, {4, 10, 18}}, {{0, 0, 0}, {0, 0, 0}}, {{-1, 14, 27}, {2, -6, 12}}};
static const double mv_c[3][2] = {{0, 1}, {-5, 10}, {2, 0}};
static const double mv_g_out[3] = {3.0, 3.0, 1.25 - 2.0 + 2.0};

#define u_real_access(k, s) mv_u[s]
#define v_real_access(k, s) mv_v[s][k]
#define m_real_access(i, j, s) mv_m[s][i][j]
#define g_in_real_access(k, s) mv_g_in[s]
#define p_in_real_access(k, s) mv_p_in[s]
#define cz_real_access(k, s) mv_cz[s][k][0]
#define cz_img_access(k, s) mv_cz[s][k][1]
#define y_real_access(k, s) mv_y[s]
#define yv_real_access(k, s) mv_yv[s][k]
#define flag_real_access(k, s) mv_flag[s]
#define ym_real_access(i, j, s) mv_ym[s][i][j]
#define c_real_access(k, s) mv_c[s][0]
#define c_img_access(k, s) mv_c[s][1]
#define g_out_real_access(k, s) mv_g_out[s]
#endif
