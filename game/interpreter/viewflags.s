| $D1 VIEWFLAGS and $D2 IGNORE8.

| VIEWFLAGS E E E E E E: sets bits 3 and 4 of the mode byte of the instance's View when the first value is
| not 0, and copies the mode to the View's anchor node; clears them (and leaves the anchor as it is) when
| it is 0. The other five values are evaluated and dropped: D6 is left with the fifth, D7 with the sixth.
| An instance without a View (its view offset 0 or negative) changes nothing.
	at	0x450f6
R_0450f6:
	bsr.w	R_045eb8
	move.w	d7,-(a7)
	bsr.w	R_045eb8
	bsr.w	R_045eb8
	bsr.w	R_045eb8
	bsr.w	R_045eb8
	bsr.w	R_045eb8
	move.w	(a7)+,d0
	move.w	-0x16(a6),d1
	ble.b	1f
	movea.l	g_master_instance(pc),a0
	adda.w	d1,a0
	andi.b	#0xe7,1(a0)
	tst.w	d0
	beq.b	1f
	ori.b	#0x18,1(a0)
	bsr.w	0x42912
1:	rts

| IGNORE8 E E E E E E E E: evaluates eight operands and keeps nothing of them but the last value in D7.
	at	0x45158
R_045158:
	bsr.w	R_045eba
	bsr.w	R_045eba
	bsr.w	R_045eba
	bsr.w	R_045eba
	bsr.w	R_045eba
	bsr.w	R_045eba
	bsr.w	R_045eba
	bsr.w	R_045eba
	rts
