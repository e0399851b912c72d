| REDRAWON and REDRAWOFF: the statements that switch the renderer between double- and single-buffered
| drawing. They only set the flag; the renderer acts on it at its next pass.

| REDRAWON (statement $3B): double-buffered from the next pass on.
	at	0x4292c
R_04292c:
	move.b	#1,g_double_buffer.l
	rts

| REDRAWOFF (statement $3A): single-buffered; the buffer pointers stay as the last exchange left them.
	at	0x42940
R_042940:
	clr.b	g_double_buffer.l
	rts
	at	0x42948
