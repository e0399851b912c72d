| The byte after the pen's draw mode. Nothing writes it, so DRAWMODEQ, which reads it, answers 0.
	at	0x47c4f
g_pen_spare:
	.byte	0
