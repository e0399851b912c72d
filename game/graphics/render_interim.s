| The renderer pass, until the frame renderer takes its place: it paces the frames and draws nothing.
|
| It waits until g_vblank_count has reached g_frame_period, the count re-read at every turn of the loop,
| whose branch lets the vertical-blank interrupt in, and then clears the count; so frames last at least
| the period, counted from the end of one wait to the end of the next. Keeps every register but the low
| byte of D0, which holds the period.
	at	0x43500
R_043500:
	move.b	g_frame_period.l,d0
1:	cmp.b	g_vblank_count.l,d0
	bhi.b	1b
	clr.b	g_vblank_count.l
	rts
