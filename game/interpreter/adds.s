| The handlers of add_table: as those of store_table (stores.s), except that the byte and word kinds add
| D7's low byte or word to what is there, leaving the flags of that addition (DJNZ tests Z), and the
| string kinds append the store source to the text there, the result cut at 255 characters, with Z set.

| $06 LVARB: own byte.
	at	0x46a0e
R_046a0e:
	move.w	(a3)+,d0
	add.b	d7,0(a6,d0.w)
	rts

| $08 LVARW: own word.
	at	0x46a1a
R_046a1a:
	move.w	(a3)+,d0
	add.w	d7,0(a6,d0.w)
	rts

| $0A LVARS: own string.
	at	0x46a26
R_046a26:
	move.w	(a3)+,d0
	lea	0(a6,d0.w),a1
	movea.l	g_string_buffers+8(pc),a0
	bra.w	E_046c74

| $0E LARRB: own byte array.
	at	0x46a42
R_046a42:
	move.w	(a3)+,d0
	bsr.w	R_046150
|@ check check_eval_pop
	move.w	(a4)+,d7
	add.b	d7,0(a6,d0.w)
	rts

| $10 LARRW: own word array.
	at	0x46a54
R_046a54:
	move.w	(a3)+,d0
	bsr.w	R_04616e
|@ check check_eval_pop
	move.w	(a4)+,d7
	add.w	d7,0(a6,d0.w)
	rts

| $0C LARRS: own string array.
	at	0x46a66
R_046a66:
	move.w	(a3)+,d0
	bsr.w	R_04618e
	lea	0(a6,d0.w),a1
	movea.l	g_string_buffers+8(pc),a0
	bra.w	E_046c74

| $12 LVARB8: own (b8 displacement) byte.
	at	0x46a86
R_046a86:
	moveq	#0,d0
	move.b	(a3)+,d0
	add.b	d7,0(a6,d0.w)
	rts

| $14 LVARW8: own (b8 displacement) word.
	at	0x46a90
R_046a90:
	moveq	#0,d0
	move.b	(a3)+,d0
	add.w	d7,0(a6,d0.w)
	rts

| $16 LVARS8: own (b8 displacement) string.
	at	0x46a9a
R_046a9a:
	moveq	#0,d0
	move.b	(a3)+,d0
	lea	0(a6,d0.w),a1
	movea.l	g_string_buffers+8(pc),a0
	bra.w	E_046c74

| $1A LARRB8: own (b8 displacement) byte array.
	at	0x46ab4
R_046ab4:
	moveq	#0,d0
	move.b	(a3)+,d0
	bsr.w	R_046150
|@ check check_eval_pop
	move.w	(a4)+,d7
	add.b	d7,0(a6,d0.w)
	rts

| $1C LARRW8: own (b8 displacement) word array.
	at	0x46ac4
R_046ac4:
	moveq	#0,d0
	move.b	(a3)+,d0
	bsr.w	R_04616e
|@ check check_eval_pop
	move.w	(a4)+,d7
	add.w	d7,0(a6,d0.w)
	rts

| $18 LARRS8: own (b8 displacement) string array.
	at	0x46ad4
R_046ad4:
	moveq	#0,d0
	move.b	(a3)+,d0
	bsr.w	R_04618e
	lea	0(a6,d0.w),a1
	movea.l	g_string_buffers+8(pc),a0
	bra.w	E_046c74

| $1E GVARB: global byte.
	at	0x46af2
R_046af2:
	move.w	(a3)+,d0
	movea.l	g_master_instance(pc),a0
	add.b	d7,0(a0,d0.w)
	rts

| $20 GVARW: global word.
	at	0x46b04
R_046b04:
	move.w	(a3)+,d0
	movea.l	g_master_instance(pc),a0
	add.w	d7,0(a0,d0.w)
	rts

| $22 GVARS: global string.
	at	0x46b16
R_046b16:
	move.w	(a3)+,d0
	movea.l	g_master_instance(pc),a1
	lea	0(a1,d0.w),a1
	movea.l	g_string_buffers+8(pc),a0
	bra.w	E_046c74

| $26 GARRB: global byte array.
	at	0x46b38
R_046b38:
	move.w	(a3)+,d0
	movea.l	g_master_instance(pc),a1
	exg	a1,a6
	bsr.w	R_046150
	exg	a1,a6
|@ check check_eval_pop
	move.w	(a4)+,d7
	add.b	d7,0(a1,d0.w)
	rts

| $28 GARRW: global word array.
	at	0x46b54
R_046b54:
	move.w	(a3)+,d0
	movea.l	g_master_instance(pc),a1
	exg	a1,a6
	bsr.w	R_04616e
	exg	a1,a6
|@ check check_eval_pop
	move.w	(a4)+,d7
	add.w	d7,0(a1,d0.w)
	rts

| $24 GARRS: global string array.
	at	0x46b70
R_046b70:
	move.w	(a3)+,d0
	movea.l	g_master_instance(pc),a1
	exg	a1,a6
	bsr.w	R_04618e
	exg	a1,a6
	lea	0(a1,d0.w),a1
	movea.l	g_string_buffers+8(pc),a0
	bra.w	E_046c74

| $2A OVARB: another instance's byte.
	at	0x46b9a
R_046b9a:
	bsr.w	E_046172
	move.w	(a3)+,d0
	add.b	d7,0(a1,d0.w)
	rts

| $2C OVARW: another instance's word.
	at	0x46bba
R_046bba:
	bsr.w	E_046172
	move.w	(a3)+,d0
	add.w	d7,0(a1,d0.w)
	rts

| $2E OVARS: another instance's string.
	at	0x46bda
R_046bda:
	bsr.w	E_046172
	move.w	(a3)+,d0
	lea	0(a1,d0.w),a1
	movea.l	g_string_buffers+8(pc),a0
	bra.w	E_046c74

| $32 OARRB: another instance's byte array.
	at	0x46c0a
R_046c0a:
	move.w	(a3)+,d0
	bsr.w	E_046172
	exg	a1,a6
	bsr.w	R_046150
	exg	a1,a6
|@ check check_eval_pop
	move.w	(a4)+,d7
	add.b	d7,0(a1,d0.w)
	rts

| $34 OARRW: another instance's word array.
	at	0x46c34
R_046c34:
	move.w	(a3)+,d0
	bsr.w	E_046172
	exg	a1,a6
	bsr.w	R_04616e
	exg	a1,a6
|@ check check_eval_pop
	move.w	(a4)+,d7
	add.w	d7,0(a1,d0.w)
	rts

| $30 OARRS: another instance's string array.
	at	0x46c5e
R_046c5e:
	move.w	(a3)+,d0
	bsr.w	E_046172
	exg	a1,a6
	bsr.w	R_04618e
	exg	a1,a6
	lea	0(a1,d0.w),a1
	movea.l	g_string_buffers+8(pc),a0

| Append the text at A0 to the text at A1 with its NUL; the result holds at most 255 characters (a text
| that already holds more is cut at 255). Leaves Z set, N, V and C clear; changes D1, A0 and A1.
E_046c74:
	move.w	#255,d1
1:	tst.b	(a1)+
	dbeq	d1,1b
	bne.w	E_046140
	subq.l	#1,a1
	bra.w	E_046138

| $38 DINDEX: as in store_table (R_0469f8), adding through the code that follows.
	at	0x46c96
R_046c96:
|@ check check_eval_push
	move.w	d7,-(a4)
	bsr.w	R_046792
	bsr.w	E_0469dc
	beq.w	E_042330
	bsr.w	E_042330
|@ check check_eval_pop
	addq.l	#2,a4
	rts
