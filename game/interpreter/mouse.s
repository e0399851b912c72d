| $86 MOUSE D D D: the pointer's x and y in picture pixels and the button bits (bit 0 the left button),
| stored in that order into the three destinations. y and the buttons wait on the machine stack, so a
| destination that evaluates an index cannot disturb them; they come back sign-extended into all of D7.
	at	0x45c90
R_045c90:
	bsr.w	R_0412a6
	move.w	d2,-(a7)
	move.w	d1,-(a7)
	move.w	d0,d7
	bsr.w	R_0422ee
	move.w	(a7)+,d7
	ext.l	d7
	bsr.w	R_0422ee
	move.w	(a7)+,d7
	ext.l	d7
	bsr.w	R_0422ee
	rts
	at	0x45cb0
