| The PlaneList of display buffer B: the game screen's four planes and an extra one, shown first and,
| in single-buffer mode, always.
	at	0x47954
g_planes_b:
	.long	0, 0, 0, 0, 0
